#include "clocks/tlv_world.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "calendar/daylight_saving.h"
#include "calendar/names.h"
#include "editors/uconly.h"
#include "platform/dos_keys.h"
#include "screen/bind_field.h"
#include "screen/save_or_stay.h"
#include "screen/step_direction.h"
#include "screen/text_item.h"

namespace clocks {
namespace {

using calendar::DayNumber;

constexpr int kFields = 45;
constexpr int kHomeHour = 4, kHomeMinute = 5, kHomeHalf = 6, kHomeDate = 7;
// Slots count from 1 and fields from 1: 0 is none.
constexpr int kNoSlot = 0, kNoField = 0;

// Which slot's name each field is (kNoSlot for the others), and each slot's name and time-line
// fields (the home slot's time is four fields of its own, not one line).
constexpr std::array<int, kFields + 1> kFieldToSlot = [] {
    std::array<int, kFields + 1> table{};
    table.fill(kNoSlot);
    table[1] = 1, table[2] = 2, table[3] = 3;
    for (int g = 1; g <= 6; ++g)
        for (int i = 0; i < 3; ++i) table[static_cast<std::size_t>(6 * g + 4 + i)] = 3 * g + 1 + i;
    return table;
}();
constexpr std::array<int, TlvWorld::kSlots + 1> kSlotToName = {
    kNoField, 1, 2, 3, 10, 11, 12, 16, 17, 18, 22, 23, 24, 28, 29, 30, 34, 35, 36, 40, 41, 42};
constexpr std::array<int, TlvWorld::kSlots + 1> kSlotToLine = {
    kNoField, kNoField, 8, 9, 13, 14, 15, 19, 20, 21, 25, 26, 27, 31, 32, 33, 37, 38, 39, 43, 44, 45};

// Steps as day fractions.
constexpr DayNumber kMinute = calendar::kOneMinute, kQuarter = 10'417, kHour = calendar::kOneHour,
                    kHalfDay = calendar::kOneDay / 2, kDay = calendar::kOneDay;

constexpr std::uint8_t kSun = 0x0F;
constexpr std::uint8_t kLine = 0x1B, kText = 0x1F, kTitle = 0x1E, kGmt = 0x13;

constexpr std::string_view kFirstHelp =
    " Use \x18\x19\x1A\x1B to select field; +-/[PageUp][PageDown] to change value of field";
constexpr std::string_view kHelp =
    " Press [F7] to Exit and SAVE Changes - Or Press [Escape] to EXIT Without Saving ";

int slotRow(int slot) {
    return 3 * ((slot - 1) / 3) + 3;
}
int slotColumn(int slot) {
    return 2 + 27 * ((slot - 1) % 3);
}

void put(std::uint8_t* at, std::string_view text) {
    std::copy(text.begin(), text.end(), at);
}

// Positions 20-23: the offset in whole hours, right-aligned with its sign, and the fraction mark.
void putOffset(std::uint8_t* at, std::int16_t offset) {
    const int whole = offset / 100, part = std::abs(offset % 100);
    char text[8];
    std::snprintf(text, sizeof text, "%c%d", offset < 0 ? '-' : '+', std::abs(whole));
    const std::string_view s(text);
    std::fill(at, at + 3, ' ');
    std::copy(s.begin(), s.end(), at + 3 - std::min<std::size_t>(s.size(), 3));
    at[3] = part == 0 ? ' ' : part == 50 ? 0xAB : part == 25 ? 0xAC : 0x04;
}

}  // namespace

screen::ScreenImage worldMap() {
    using namespace screen::box;
    screen::ScreenImage map;
    for (int row = 1; row <= screen::kMapRows; ++row)
        map.fill(row, 1, 80, ' ', row <= 24 ? kText : 0x07);
    map.text(1, 2, "Around the World in 24 Hours", kTitle);
    map.fill(2, 1, 80, kHorizontal, kLine);
    map.fill(2, 27, 27, kDoubleDown, kLine);
    map.fill(2, 54, 54, kDoubleDown, kLine);
    for (int row : {5, 8, 11, 14, 17, 20, 23}) {
        map.fill(row, 1, 80, kSingleHorizontal, kLine);
        map.fill(row, 27, 27, row == 23 ? kSingleUp : kSingleCross, kLine);
        map.fill(row, 54, 54, row == 23 ? kSingleUp : kSingleCross, kLine);
    }
    for (int g = 0; g < 7; ++g) {
        const int nameRow = 3 * g + 3;
        for (int row : {nameRow, nameRow + 1}) {
            map.fill(row, 27, 27, kSingleVertical, kLine);
            map.fill(row, 54, 54, kSingleVertical, kLine);
        }
        for (int column : {23, 50, 77}) map.text(nameRow, column, "GMT", kGmt);
    }
    map.text(4, 4, ":", kText);  // the home time line's hour and minute are fields of their own
    map.text(24, 2, "Press [F1] to Refresh With the Local Time", kText);
    map.border = 1;
    map.palette = platform::Display::kDefaultPalette;
    return map;
}

rules::CityFileRead TlvWorld::open(screen::ControlBlock& block, const rules::InstallPaths& paths) {
    screen::setText(help_, "");
    bindFields(block);
    lastRead_ = cities_.load(service_.platform().files, paths.path(6));
    for (auto& line : lines_) {
        line.fill(' ');
        line[2] = ':';
    }
    daylight_.fill(false);
    for (int slot = 1; slot <= kSlots; ++slot) showName(slot);
    refreshFromClock(block);
    return lastRead_;
}

std::array<TlvWorld::SlotText, TlvWorld::kSlots> TlvWorld::openedSlots(
    const rules::InstallPaths& paths) {
    screen::ControlBlock block(kFields);
    open(block, paths);
    std::array<SlotText, kSlots> slots;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const auto k = static_cast<std::size_t>(slot);
        slots[k - 1] = {std::string(names_[k].begin(), names_[k].end()),
                        std::string(lines_[k].begin(), lines_[k].end())};
    }
    return slots;
}

calendar::CityRecord TlvWorld::cityOfSlot(int slot) const {
    const int city = cities_.table.slot(slot);
    if (city < 1 || city > rules::kCities) {
        // A damaged slot entry names no city: the slot shows an empty one until one is picked.
        calendar::CityRecord empty;
        empty.setName("");
        empty.setObserve('N');
        return empty;
    }
    return cities_.table.city(city);
}

void TlvWorld::showName(int slot) {
    const calendar::CityRecord city = cityOfSlot(slot);
    auto& name = names_[static_cast<std::size_t>(slot)];
    std::copy_n(city.bytes.begin() + calendar::CityRecord::kNameAt, 20, name.begin());
    name[20] = daylight_[static_cast<std::size_t>(slot)] ? kSun : ' ';
}

void TlvWorld::refreshFromClock(screen::ControlBlock& block) {
    const platform::ClockTime now = service_.platform().clock.now();
    times_[1] = calendar::dayNumberOf(now.year, now.month, now.day, now.hour, now.minute, 30,
                                      now.hundredths);
    recompute(block, now.daylight);
}

void TlvWorld::recompute(screen::ControlBlock& block, std::optional<bool> clockDaylight) {
    home_ = calendar::dateOf(times_[1]);
    calendar::LOTUSDTE(home_.date, home_.time, times_[1]);
    const calendar::CityRecord home = cityOfSlot(1);
    const int code = calendar::TZ_GET_ZULU(home, times_[0], times_[1]);
    daylight_[1] = code == calendar::kDaylightTime;
    // In the hour a change back repeats, the local time alone means its first pass; a clock
    // that knows it shows standard time is on the second, an hour later in UTC.
    if (daylight_[1] && clockDaylight == false) {
        const calendar::DayNumber end = calendar::changeMoments(home, home_.date.year).end;
        if (times_[1] >= end - calendar::kOneHour && times_[1] <= end) {
            times_[0] += calendar::kOneHour;
            daylight_[1] = false;
        }
    }
    showName(1);
    block.field(1).kind = screen::kInput;
    for (auto& field : block.fields)
        if (field.kind == screen::kOutputDone) field.kind = screen::kOutputOnce;
    for (int slot = 1; slot <= kSlots; ++slot) computeSlot(block, slot);
}

void TlvWorld::computeSlot(screen::ControlBlock& block, int slot) {
    const auto k = static_cast<std::size_t>(slot);
    const calendar::CityRecord city = cityOfSlot(slot);
    calendar::MomentParts local = home_;
    if (slot > 1) {
        const bool was = daylight_[k];
        daylight_[k] = calendar::TZENDDST(city, times_[0], times_[k]) == calendar::kDaylightTime;
        if (daylight_[k] != was) {
            showName(slot);
            block.field(kSlotToName[k]).kind = screen::kInput;
        }
        local = calendar::dateOf(times_[k]);
    }
    auto& line = lines_[k];
    const int hour = local.time.hours;
    const int dial = hour % 12 == 0 ? 12 : hour % 12;
    screen::setTwoDigits(std::span(line).subspan<0, 2>(), dial);
    screen::setTwoDigits(std::span(line).subspan<3, 2>(), local.time.minutes);
    put(&line[6], hour > 11 ? "PM" : "AM");
    put(&line[9], calendar::calendarWeekdayName(calendar::weekdayOf(times_[k]))
                      .substr(0, calendar::kShortNameWidth));
    put(&line[13], calendar::kMonthNames[static_cast<std::size_t>(
                                             std::clamp<int>(local.date.month, 1, 12) - 1)]
                       .substr(0, calendar::kShortNameWidth));
    screen::setTwoDigits(std::span(line).subspan<17, 2>(), local.date.day);
    putOffset(&line[20], city.offset());
}

void TlvWorld::chooseCity(screen::ControlBlock& block, int slot, int key, std::uint8_t selection) {
    const int before = cities_.table.slot(slot);
    int city = before;
    const int direction = screen::stepDirection(key, selection);
    if (direction < 0) {
        city = city - 1 < 1 ? rules::kCities : city - 1;
    } else if (direction > 0 || selection == ' ') {
        city = city + 1 > rules::kCities ? 1 : city + 1;
    } else if (selection != 0) {
        std::array<std::uint8_t, 1> letter{selection};
        editors::UCONLY(letter, 1);
        if (const int found = cities_.table.findByInitial(letter[0], city); found != 0)
            city = found;
    }
    cities_.table.setSlot(slot, static_cast<std::int16_t>(city));
    showName(slot);
    if (city == before) return;
    block.field(kSlotToName[static_cast<std::size_t>(slot)]).kind = screen::kInput;
    if (slot == 1) {
        recompute(block);  // the home time stays; every other slot follows the new UTC instant
        return;
    }
    block.field(kSlotToLine[static_cast<std::size_t>(slot)]).kind = screen::kOutputOnce;
    computeSlot(block, slot);
}

// The home slot's hour, minute, AM/PM and date fields; true when the home time changed.
bool TlvWorld::stepHome(int field, int key, std::uint8_t selection, bool changed) {
    DayNumber& home = times_[1];
    const bool pm = lines_[1][6] == 'P';
    auto typedValue = [this](int at) {
        return 10 * (lines_[1][at] & 0x0F) + (lines_[1][at + 1] & 0x0F);
    };
    auto rebuild = [&](int hours, int minutes) {
        calendar::MomentParts parts = calendar::dateOf(home);
        parts.time.hours = static_cast<std::int16_t>(hours);
        parts.time.minutes = static_cast<std::int16_t>(minutes);
        calendar::LOTUSDTE(parts.date, parts.time, home);
    };
    switch (field) {
        case kHomeHour:
            if (key == dos::kPageDown) return home -= kHour, true;
            if (key == dos::kPageUp) return home += kHour, true;
            if (!changed) return false;
            rebuild(typedValue(0) == 12 ? 0 : typedValue(0), home_.time.minutes);
            if (pm) home += kHalfDay;
            return true;
        case kHomeMinute:
            if (key == dos::kCtrlPageDown) return home -= kQuarter, true;
            if (key == dos::kCtrlPageUp) return home += kQuarter, true;
            if (key == dos::kPageDown) return home -= kMinute, true;
            if (key == dos::kPageUp) return home += kMinute, true;
            if (!changed) return false;
            rebuild(home_.time.hours, typedValue(3));
            return true;
        case kHomeHalf:
            if (((selection == 'A' || selection == 'a') && pm)) return home -= kHalfDay, true;
            if (((selection == 'P' || selection == 'p') && !pm)) return home += kHalfDay, true;
            if (key == dos::kPageDown || key == dos::kPageUp || selection == '-' ||
                selection == '+' || selection == ' ')
                return home += pm ? -kHalfDay : kHalfDay, true;
            return false;
        case kHomeDate:
            if (key == dos::kCtrlPageDown) return home -= 28 * kDay, true;
            if (key == dos::kCtrlPageUp) return home += 28 * kDay, true;
            if (key == dos::kPageDown) return home -= 7 * kDay, true;
            if (key == dos::kPageUp) return home += 7 * kDay, true;
            if (selection == '-') return home -= kDay, true;
            if (selection == '+') return home += kDay, true;
            return false;
        default:
            return false;
    }
}

void TlvWorld::bindFields(screen::ControlBlock& block) {
    auto bind = [&](int number, std::span<std::uint8_t> item, int itemLength, int row, int column,
                    int cells, std::size_t picture, char kind) {
        screen::bindField(service_, block, number, {row, column, cells, itemLength}, item, help_,
                          pictures_.at(picture), kind);
    };
    const auto sel = screen::PictureBlock::kSelection;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const auto k = static_cast<std::size_t>(slot);
        bind(kSlotToName[k], names_[k], 21, slotRow(slot), slotColumn(slot), 21, sel,
             screen::kInput);
        if (slot > 1)
            bind(kSlotToLine[k], lines_[k], 24, slotRow(slot) + 1, slotColumn(slot), 24,
                 screen::PictureBlock::kAny, screen::kOutputOnce);
    }
    auto& home = lines_[1];
    bind(kHomeHour, std::span(home).subspan(0, 2), 2, 4, 2, 2, screen::PictureBlock::kDigits,
         screen::kInput);
    home[0] = home[1] = '1';
    service_.WHAT_TYPE_NBR(block, std::span(home).subspan(0, 2));
    bind(kHomeMinute, std::span(home).subspan(3, 2), 2, 4, 5, 2, screen::PictureBlock::kDigits,
         screen::kInput);
    home[3] = home[4] = '1';
    service_.WHAT_TYPE_NBR(block, std::span(home).subspan(3, 2));
    bind(kHomeHalf, std::span(home).subspan(6, 2), 2, 4, 8, 2, sel, screen::kInput);
    bind(kHomeDate, std::span(home).subspan(9, 15), 3, 4, 11, 15, sel, screen::kInput);
}

void TlvWorld::TLVWORLD(const rules::InstallPaths& paths) {
    screen::ControlBlock block(kFields);
    block.normalAttribute = kTitle;
    block.clockFormat = 14;
    const rules::CityFileRead read = open(block, paths);
    const screen::ScreenImage map = worldMap();
    service_.VIDEOPUT(map);
    screen::setText(help_,
                    read == rules::CityFileRead::kWhole ? kFirstHelp : rules::cityFileNotice(read));

    block.next = 1;
    for (;;) {
        const int c = block.next;
        block.current = c;
        const bool changed = service_.VIDEOIO(block) == 0;
        for (int slot = 1; slot <= kSlots; ++slot)
            block.field(kSlotToName[static_cast<std::size_t>(slot)]).kind = screen::kInputUnpainted;
        const auto& field = block.field(c);
        const int key = field.endingKey;
        const std::uint8_t selection = field.selection;
        if (key == dos::kF1) {
            refreshFromClock(block);
            block.next = c;
            continue;
        }
        if (kFieldToSlot[static_cast<std::size_t>(c)] != kNoSlot) {
            chooseCity(block, kFieldToSlot[static_cast<std::size_t>(c)], key, selection);
        } else if (stepHome(c, key, selection, changed)) {
            recompute(block);
        }
        if (key == dos::kPageDown || key == dos::kPageUp || key == dos::kCtrlPageUp ||
            key == dos::kCtrlPageDown || selection == '-' || selection == '+')
            block.next = c;
        screen::setText(help_, kHelp);
        if (key == dos::kF7) {
            const int error = cities_.save(service_.platform().files, paths.path(6));
            if (screen::saveOrStay(service_, block, help_, rules::citySaveFailure(error))) break;
            continue;
        }
        if (key == dos::kEscape) break;
    }
    service_.VIDEOCLR();
}

}  // namespace clocks
