// The moment of tlv --world --at: what it takes and what it refuses.
#include "cli/text_views.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

TEST(TextViews, MomentsTheCalendarHolds) {
    struct Case {
        const char* text;
        bool valid;
    };
    // 2000 is a leap year because 400 divides it, and 2026 is none. The last dates of 1900 and
    // 2100 exist but lie outside the years 1901 to 2099. The form is strict: "+2:00" fills the
    // right number of places and is still refused, as are a one-digit month, a T and a trailing
    // space.
    const Case table[] = {
        {"1992-01-25 10:15", true},
        {"2024-02-29 00:00", true},
        {"2000-02-29 23:59", true},
        {"1901-01-01 00:00", true},
        {"2099-12-31 23:59", true},
        {"2026-02-29 12:00", false},
        {"2026-04-31 12:00", false},
        {"2026-13-01 12:00", false},
        {"2026-00-10 12:00", false},
        {"2026-01-00 12:00", false},
        {"2026-01-10 24:00", false},
        {"2026-01-10 12:60", false},
        {"1900-03-01 12:00", false},
        {"2100-01-01 00:00", false},
        {"2026-1-10 12:00", false},
        {"2026-01-10T12:00", false},
        {"2026-01-10 12:00 ", false},
        {"2026-01-10 +2:00", false},
        {"", false},
    };
    for (const auto& c : table) EXPECT_EQ(parseMoment(c.text).has_value(), c.valid) << c.text;
    // The five numbers all differ, so two fields read in the wrong order would show.
    const auto moment = parseMoment("1992-01-25 10:15");
    ASSERT_TRUE(moment);
    EXPECT_EQ(moment->year, 1992);
    EXPECT_EQ(moment->month, 1);
    EXPECT_EQ(moment->day, 25);
    EXPECT_EQ(moment->hour, 10);
    EXPECT_EQ(moment->minute, 15);
    EXPECT_EQ(moment->second, 30);  // as the world clock takes the clock
}

}  // namespace
}  // namespace cli
