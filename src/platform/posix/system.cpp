/*
 * Reads and sets the host's real-time clock and looks up environment variables. Reading the clock
 * and showing a given moment share one conversion from the C library's local time, so both follow
 * the same zone rules. Setting the clock keeps the local date, replaces the time of day and
 * reports failure as an errno value.
 */
#include "platform/posix/system.h"

#include "platform/posix/text_encoding.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>

namespace platform {

ClockTime SystemClock::now() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return localClockTime(ts.tv_sec, ts.tv_nsec);
}

ClockTime localClockTime(std::time_t at, long nanoseconds) {
    tm local{};
    ::localtime_r(&at, &local);
    ClockTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.weekday = local.tm_wday;
    t.yearDay = local.tm_yday + 1;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    // Cut, not rounded: 999,999,999 ns gives 99, so nothing ever carries into the seconds.
    t.hundredths = static_cast<int>(nanoseconds / 10'000'000);
    // A negative tm_isdst means the C library cannot tell; t.daylight then keeps its initial
    // value.
    if (local.tm_isdst >= 0) t.daylight = local.tm_isdst > 0;
    t.utcOffsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
    return t;
}

std::optional<int> SystemClock::utcOffsetMinutesAt(const UtcMinute& utc) {
    tm moment{};
    moment.tm_year = utc.year - 1900;
    moment.tm_mon = utc.month - 1;
    moment.tm_mday = utc.day;
    moment.tm_hour = utc.hour;
    moment.tm_min = utc.minute;
    const time_t when = ::timegm(&moment);
    tm local{};
    if (when == static_cast<time_t>(-1) || ::localtime_r(&when, &local) == nullptr)
        return std::nullopt;
    return static_cast<int>(local.tm_gmtoff / 60);
}

int SystemClock::setTimeOfDay(int hour, int minute, int second, int hundredths) {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    ::localtime_r(&ts.tv_sec, &local);
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Lets mktime decide whether daylight time holds at the new hour; the flag read for the
    // present hour could put the result an hour off.
    local.tm_isdst = -1;
    const time_t when = ::mktime(&local);
    if (when == static_cast<time_t>(-1)) return EINVAL;
    const timespec target{when, static_cast<long>(hundredths) * 10'000'000};
    if (::clock_settime(CLOCK_REALTIME, &target) == 0) return 0;
    // Kept before the next call, which may overwrite errno.
    const int error = errno;
    // The screen says why in the system's words: their language is taken now, at the first
    // refusal, not at every start.
    useSystemMessages();
    return error;
}

std::optional<std::string> SystemEnvironment::get(std::string_view name) const {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::time_t commandLineNow(const Environment& environment, std::string& notice) {
    if (const auto named = environment.get("TLV_NOW")) {
        tm utc{};
        const char* end = ::strptime(named->c_str(), "%Y-%m-%d %H:%M:%S", &utc);
        // strptime stops at the first character it cannot use, so text left after the seconds also
        // makes the value no moment.
        if (end != nullptr && *end == '\0') return ::timegm(&utc);
        notice = "TLV_NOW=" + *named +
                 " is no moment \"YYYY-MM-DD HH:MM:SS\" (UTC): the system clock is taken";
    }
    return std::time(nullptr);
}

}  // namespace platform
