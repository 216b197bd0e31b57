#include "calendar/timed_wait.h"

#include <algorithm>
#include <chrono>

#include "calendar/day_number.h"

namespace calendar {
namespace {

DayNumber now(platform::Clock& clock) {
    const platform::ClockTime t = clock.now();
    return dayNumberOf(t.year, t.month, t.day, t.hour, t.minute, t.second, t.hundredths);
}

}  // namespace

int WAIT_SS_H_KEY_PRESSED(platform::Platform& platform, const std::int16_t& tenths) {
    // The wait as a day fraction, rounded as a time of day is.
    DayNumber wait = 0;
    LOTUSDTE({0, 1, 1},
             {0, 0, static_cast<std::int16_t>(tenths / 10),
              static_cast<std::int16_t>((tenths % 10) * 10)},
             wait);
    wait -= kOneDay;
    const DayNumber start = now(platform.clock);
    DayNumber elapsed = 0;
    bool keyRead = false;
    while (elapsed <= wait && !keyRead) {
        // Block in the keyboard until the wait should be over, instead of spinning on the clock;
        // a millionth of a day is 86.4 ms.
        const std::int64_t ms = std::max<std::int64_t>((wait - elapsed + 1) * 864 / 10 + 1, 1);
        platform.display.present();  // what the caller wrote to the console is seen while it waits
        const bool key = platform.keyboard.wait(std::chrono::milliseconds(ms));
        elapsed = (now(platform.clock) - start) % (10 * kOneDay);  // the last seven digits
        if (key) {
            if (platform.keyboard.read() == 0) platform.keyboard.read();
            keyRead = true;
        }
    }
    return 0;
}

}  // namespace calendar
