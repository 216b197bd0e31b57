/*
 * Turns one local time of the home city into a UTC moment, and that into the local time, daylight
 * flag and text of every slot. The slots share times_[0], the UTC moment: setHome derives it from
 * slot 1 and then runs computeSlot for each slot, so computeSlot on its own is meaningful only
 * after setHome. Texts are written in place into fixed buffers that a caller may hold on to. A
 * caller resets with a city table first, and for a live time gets the flag from homeDaylight
 * before calling setHome.
 */
#include "clocks/world_slots.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

#include "calendar/daylight_saving.h"
#include "calendar/names.h"
#include "screen/text_item.h"

namespace clocks {
namespace {

// The sun character of CP437.
constexpr std::uint8_t kSun = 0x0F;

// Writes no terminator and checks no length, so the caller must leave room for the text.
void put(std::uint8_t* at, std::string_view text) {
    std::copy(text.begin(), text.end(), at);
}

// Positions 20-23: the offset in whole hours, right-aligned with its sign, and the fraction mark.
void putOffset(std::uint8_t* at, std::int16_t offset) {
    // The offset is in hundredths of an hour: 550 gives 5 and 50, shown as +5 and a half. The sign
    // is taken from the offset itself, because -50 has a whole part of 0 and would lose it.
    const int whole = offset / 100, part = std::abs(offset % 100);
    char text[8];
    std::snprintf(text, sizeof text, "%c%d", offset < 0 ? '-' : '+', std::abs(whole));
    const std::string_view s(text);
    std::fill(at, at + 3, ' ');
    std::copy(s.begin(), s.end(), at + 3 - std::min<std::size_t>(s.size(), 3));
    // CP437 has characters for a half and a quarter but none for three quarters, so any other
    // fraction gets the mark 0x04.
    at[3] = part == 0 ? ' ' : part == 50 ? 0xAB : part == 25 ? 0xAC : 0x04;
}

}  // namespace

// The colon and the blanks between the parts are set only here; computeSlot writes around them.
WorldSlots::WorldSlots() {
    for (auto& line : lines_) {
        line.fill(' ');
        line[2] = ':';
    }
}

// Assigning over the object clears times and daylight flags but leaves the buffers at their
// addresses, so fields bound to them stay valid.
void WorldSlots::reset(const rules::CityTable& cities) {
    *this = WorldSlots();
    for (int slot = 1; slot <= kSlots; ++slot) showName(cities, slot);
}

// The reading's seconds are replaced by 30, so 9:15:00 and 9:15:59 both count as 9:15:30. Half a
// minute from either edge, a small rounding cannot alter the minute shown.
calendar::DayNumber WorldSlots::localTimeOf(const platform::ClockTime& clock) {
    return calendar::dayNumberOf(clock.year, clock.month, clock.day, clock.hour, clock.minute, 30,
                                 clock.hundredths);
}

// Does the range check for the callers here, and returns a copy of the record.
rules::CityRecord WorldSlots::cityOfSlot(const rules::CityTable& cities, int slot) {
    const int city = cities.slot(slot);
    if (city < 1 || city > rules::kCities) {
        // A damaged slot entry names no city: the slot shows an empty one until one is picked.
        rules::CityRecord empty;
        empty.setName("");
        empty.setObserve('N');
        return empty;
    }
    return cities.city(city);
}

// Uses the daylight flag as it stands, so the flag must be set before the call.
void WorldSlots::showName(const rules::CityTable& cities, int slot) {
    const rules::CityRecord city = cityOfSlot(cities, slot);
    auto& name = names_[static_cast<std::size_t>(slot)];
    std::copy_n(city.bytes.begin() + rules::CityRecord::kNameAt, 20, name.begin());
    name[20] = daylight_[static_cast<std::size_t>(slot)] ? kSun : ' ';
}

bool WorldSlots::keepsClockAllYear(const rules::CityRecord& city, int year,
                                   platform::Clock& clock) {
    // The end day is New Year of the following year and is left out, which covers leap years too.
    const std::int32_t first = calendar::wholeDayOf({static_cast<std::int16_t>(year), 1, 1}),
                       last = calendar::wholeDayOf({static_cast<std::int16_t>(year + 1), 1, 1});
    for (std::int32_t day = first; day < last; ++day) {
        const calendar::MomentParts date = calendar::dateOf(calendar::dayNumberAt(day, {}));
        for (std::int16_t hour = 0; hour < 24; ++hour) {
            // Seven minutes past: between the quarter hours at which clocks change, so that
            // neither side's rounding at a change decides.
            constexpr std::int16_t kPast = 7;
            const calendar::DayNumber utc = calendar::dayNumberAt(day, {hour, kPast, 0, 0});
            calendar::DayNumber local = 0;
            calendar::TZENDDST(city.clock(), utc, local);
            // The platform is asked about the same UTC hour; an hour for which it gives no offset
            // counts as a mismatch.
            const auto theirs = clock.utcOffsetMinutesAt(
                {date.date.year, date.date.month, date.date.day, hour, kPast});
            // The difference is a day fraction, turned into whole minutes: five and a half hours
            // give 330. Rounding absorbs the inexact fraction.
            if (!theirs ||
                *theirs != calendar::roundedDivide((local - utc) * 24 * 60, calendar::kOneDay))
                return false;
        }
    }
    return true;
}

std::optional<bool> WorldSlots::homeDaylight(const rules::CityTable& cities,
                                             const platform::ClockTime& reading,
                                             platform::Clock& clock) {
    // Without a flag or an offset there is nothing to compare, so the flag is passed on as it is.
    if (!reading.daylight || !reading.utcOffsetMinutes) return reading.daylight;
    const rules::CityRecord home = cityOfSlot(cities, 1);
    // Hundredths of an hour to minutes: 550 is 330.
    const int standard = home.offset() * 60 / 100;
    // With a standard offset of 330 minutes, a set flag requires 390 and a clear one 330. This
    // quick test spares the walk through the year's hours for most mismatches.
    if (*reading.utcOffsetMinutes != standard + (*reading.daylight ? 60 : 0)) return std::nullopt;
    return keepsClockAllYear(home, reading.year, clock) ? reading.daylight : std::nullopt;
}

std::array<bool, WorldSlots::kSlots + 1> WorldSlots::setHome(const rules::CityTable& cities,
                                                             calendar::DayNumber home,
                                                             std::optional<bool> clockDaylight) {
    // The moment is packed again from its parts, so that times_[1] and home_, which supplies the
    // home time line, agree.
    home_ = calendar::dateOf(home);
    calendar::LOTUSDTE(home_.date, home_.time, times_[1]);
    const rules::CityRecord homeCity = cityOfSlot(cities, 1);
    const int code = calendar::TZ_GET_ZULU(homeCity.clock(), times_[0], times_[1]);
    daylight_[1] = code == calendar::kDaylightTime;
    // In the hour a change back repeats, the local time alone means its first pass; a clock
    // that knows it shows standard time is on the second, an hour later in UTC.
    if (daylight_[1] && clockDaylight == false) {
        // The end is given in daylight time, so the repeated hour is the one before it. With an
        // end at 2:00 and a standard offset of -5 hours, 1:30 is first taken as 5:30 UTC; the
        // second pass makes it 6:30 and clears the flag.
        const calendar::DayNumber end = calendar::changeMoments(homeCity, home_.date.year).end;
        if (times_[1] >= end - calendar::kOneHour && times_[1] <= end) {
            times_[0] += calendar::kOneHour;
            daylight_[1] = false;
        }
    }
    // Comes after the flag is final, since computeSlot leaves the home name alone.
    showName(cities, 1);
    std::array<bool, kSlots + 1> sunChanged{};
    for (int slot = 1; slot <= kSlots; ++slot)
        sunChanged[static_cast<std::size_t>(slot)] = computeSlot(cities, slot);
    return sunChanged;
}

// Slot 1 is shown from home_ as it stands and always returns false; other slots are converted from
// the UTC moment.
bool WorldSlots::computeSlot(const rules::CityTable& cities, int slot) {
    const auto k = static_cast<std::size_t>(slot);
    const rules::CityRecord city = cityOfSlot(cities, slot);
    calendar::MomentParts local = home_;
    bool sunChanged = false;
    if (slot > 1) {
        const bool was = daylight_[k];
        daylight_[k] =
            calendar::TZENDDST(city.clock(), times_[0], times_[k]) == calendar::kDaylightTime;
        sunChanged = daylight_[k] != was;
        if (sunChanged) showName(cities, slot);
        local = calendar::dateOf(times_[k]);
    }
    auto& line = lines_[k];
    const int hour = local.time.hours;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int dial = hour % 12 == 0 ? 12 : hour % 12;
    screen::setTwoDigits(std::span(line).subspan<0, 2>(), dial);
    screen::setTwoDigits(std::span(line).subspan<3, 2>(), local.time.minutes);
    put(&line[6], hour > 11 ? "PM" : "AM");
    put(&line[9], calendar::calendarWeekdayName(calendar::weekdayOf(times_[k]))
                      .substr(0, calendar::kShortNameWidth));
    // The clamp keeps the index within the twelve names whatever the month holds.
    put(&line[13], calendar::kMonthNames[static_cast<std::size_t>(
                                             std::clamp<int>(local.date.month, 1, 12) - 1)]
                       .substr(0, calendar::kShortNameWidth));
    screen::setTwoDigits(std::span(line).subspan<17, 2>(), local.date.day);
    // This is the standard offset all year; in daylight time only the sun mark tells of the extra
    // hour.
    putOffset(&line[20], city.offset());
    return sunChanged;
}

// Both strings keep their full width, 21 and 24 characters, with trailing blanks.
WorldSlots::Text WorldSlots::text(int slot) const {
    const auto k = static_cast<std::size_t>(slot);
    return {std::string(names_[k].begin(), names_[k].end()),
            std::string(lines_[k].begin(), lines_[k].end())};
}

}  // namespace clocks
