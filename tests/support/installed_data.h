// What the tests of new homes start from: the installed data as the build makes it (the
// shipped city file, its zone list, the city list), and moments given as dates.
#pragma once

#include <ctime>
#include <filesystem>

#include "calendar/day_number.h"
#include "calendar/unix_time.h"

namespace testing_support {

inline const std::filesystem::path kInstalledData =
    std::filesystem::path(TLV_BUILT_CITY_FILE).parent_path() / "share" / "tolvane";

// Midnight UTC at the start of a date.
inline std::time_t utcOf(int year, int month, int day) {
    return calendar::unixOfDayNumber(calendar::dayNumberOf(year, month, day));
}

}  // namespace testing_support
