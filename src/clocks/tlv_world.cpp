/*
 * Runs the world-clock screen over 45 fields bound straight to the text buffers inside slots_, so
 * working out a slot again changes what its field will show. The fields are bound and the city
 * table loaded before the first time is computed; the loop then waits in VIDEOIO and hands the
 * ending key to the city choice for a name field, or to the stepping of the home time. A new home
 * time or home city goes through recompute to every slot. A field's kind tells the next VIDEOIO
 * whether to paint it, so code that changes a text must also set the kind.
 */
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
    // The variable slot holds a field number here. Name fields recur every six: g = 1, i = 0 gives
    // field 10 and slot 4; g = 6, i = 2 gives field 42 and slot 21.
    for (int g = 1; g <= 6; ++g)
        for (int i = 0; i < 3; ++i) {
            const int slot = 6 * g + 4 + i;
            table[static_cast<std::size_t>(slot)] = 3 * g + 1 + i;
        }
    return table;
}();
// The inverse of kFieldToSlot, so the two must change together.
constexpr std::array<int, TlvWorld::kSlots + 1> kSlotToName = {
    kNoField, 1, 2, 3, 10, 11, 12, 16, 17, 18, 22, 23, 24, 28, 29, 30, 34, 35, 36, 40, 41, 42};
// Slot 1 has no entry, so a line may be looked up only for slots from 2 up.
constexpr std::array<int, TlvWorld::kSlots + 1> kSlotToLine = {
    kNoField, kNoField, 8,  9,  13, 14, 15, 19, 20, 21, 25,
    26,       27,       31, 32, 33, 37, 38, 39, 43, 44, 45};

// Steps as day fractions.
constexpr DayNumber kMinute = calendar::kOneMinute, kQuarter = 10'417, kHour = calendar::kOneHour,
                    kHalfDay = calendar::kOneDay / 2, kDay = calendar::kOneDay;

constexpr std::uint8_t kLine = 0x1B, kText = 0x1F, kTitle = 0x1E, kGmt = 0x13;

// In CP437 the four escapes are the arrows up, down, right and left.
constexpr std::string_view kFirstHelp =
    " Use \x18\x19\x1A\x1B to select field; +-/[PageUp][PageDown] to change value of field";
constexpr std::string_view kHelp =
    " Press [F7] to Exit and SAVE Changes - Or Press [Escape] to EXIT Without Saving ";

// Three slots share a row, and each group takes three screen rows: name, time line and rule. Slots
// 4 to 6 give row 6, slot 21 gives row 21.
int slotRow(int slot) {
    return 3 * ((slot - 1) / 3) + 3;
}
// Slots 1, 2 and 3 give columns 2, 29 and 56; the last two start two cells right of the dividers
// at 27 and 54.
int slotColumn(int slot) {
    return 2 + 27 * ((slot - 1) % 3);
}

}  // namespace

screen::ScreenImage worldMap() {
    using namespace screen::box;
    screen::ScreenImage map;
    for (int row = 1; row <= screen::kMapRows; ++row)
        map.fill(row, 1, 80, ' ', row <= 24 ? kText : 0x07);
    map.text(1, 2, "Around the World in 24 Hours", kTitle);
    map.fill(2, 1, 80, kHorizontal, kLine);
    // Junctions are put in after the line they sit on, as the line would otherwise cover them.
    map.fill(2, 27, 27, kDoubleDown, kLine);
    map.fill(2, 54, 54, kDoubleDown, kLine);
    for (int row : {5, 8, 11, 14, 17, 20, 23}) {
        map.fill(row, 1, 80, kSingleHorizontal, kLine);
        // Row 23 closes the grid, so its junctions have no arm downwards.
        map.fill(row, 27, 27, row == 23 ? kSingleUp : kSingleCross, kLine);
        map.fill(row, 54, 54, row == 23 ? kSingleUp : kSingleCross, kLine);
    }
    for (int g = 0; g < 7; ++g) {
        // Must agree with slotRow, which places the fields of the same group.
        const int nameRow = 3 * g + 3;
        for (int row : {nameRow, nameRow + 1}) {
            map.fill(row, 27, 27, kSingleVertical, kLine);
            map.fill(row, 54, 54, kSingleVertical, kLine);
        }
        // Right after the 21 cells of the name, above the offset that ends the time line.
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
    // Binding comes first: refreshFromClock sets kinds on these fields and replaces the digits
    // that bindFields leaves in the home time.
    bindFields(block);
    const rules::CityFileRead read =
        cities_.load(service_.platform().files, paths.path(rules::PathSlot::kCityTable));
    slots_.reset(cities_.table);
    refreshFromClock(block);
    return read;
}

void TlvWorld::refreshFromClock(screen::ControlBlock& block) {
    platform::Clock& clock = service_.platform().clock;
    // One reading serves both the time and the daylight flag, so the two cannot fall on different
    // sides of a change.
    const platform::ClockTime now = clock.now();
    recompute(block, WorldSlots::localTimeOf(now),
              WorldSlots::homeDaylight(cities_.table, now, clock));
}

void TlvWorld::recompute(screen::ControlBlock& block, DayNumber home,
                         std::optional<bool> clockDaylight) {
    const auto sunChanged = slots_.setHome(cities_.table, home, clockDaylight);
    // setHome never reports slot 1 as changed, so the home name is marked every time.
    block.field(1).kind = screen::kInput;
    // Lines already painted are due once more, since each may now show another time.
    for (auto& field : block.fields)
        if (field.kind == screen::kOutputDone) field.kind = screen::kOutputOnce;
    for (int slot = 2; slot <= kSlots; ++slot)
        if (sunChanged[static_cast<std::size_t>(slot)])
            block.field(kSlotToName[static_cast<std::size_t>(slot)]).kind = screen::kInput;
}

// Changes only the table in memory; the file is written when F7 is pressed.
void TlvWorld::chooseCity(screen::ControlBlock& block, int slot, int key, std::uint8_t selection) {
    const int before = cities_.table.slot(slot);
    int city = before;
    const int direction = screen::stepDirection(key, selection);
    // Both ends wrap: back from city 1 goes to kCities, and on from kCities goes to 1. A space
    // counts as a step forward.
    if (direction < 0) {
        city = city - 1 < 1 ? rules::kCities : city - 1;
    } else if (direction > 0 || selection == ' ') {
        city = city + 1 > rules::kCities ? 1 : city + 1;
    } else if (selection != 0) {
        // The letter goes through UCONLY before the search; a result of 0 keeps the present city.
        std::array<std::uint8_t, 1> letter{selection};
        editors::UCONLY(letter, 1);
        if (const int found = cities_.table.findByInitial(letter[0], city); found != 0)
            city = found;
    }
    cities_.table.setSlot(slot, static_cast<std::int16_t>(city));
    slots_.showName(cities_.table, slot);
    if (city == before) return;
    block.field(kSlotToName[static_cast<std::size_t>(slot)]).kind = screen::kInput;
    if (slot == 1) {
        // The home time stays; every other slot follows the new UTC instant.
        recompute(block, slots_.moment(1));
        return;
    }
    // The UTC moment has not moved, so working out this one slot is enough. The result can be
    // dropped because the name is already marked for painting.
    block.field(kSlotToLine[static_cast<std::size_t>(slot)]).kind = screen::kOutputOnce;
    slots_.computeSlot(cities_.table, slot);
}

// Changes the caller's copy of the home moment and leaves slots_ alone; the caller must recompute
// on true. Each comma expression moves the moment first and then yields true. Steps act on the
// whole moment, so an hour up from 11 PM carries into the next date.
bool TlvWorld::stepHome(int field, int key, std::uint8_t selection, bool changed,
                        DayNumber& home) const {
    const WorldSlots::Line& line = slots_.line(1);
    const bool pm = line[6] == 'P';
    auto typedValue = [&line](int at) {
        return screen::twoDigitValue(
            std::span(line).subspan(static_cast<std::size_t>(at)).first<2>());
    };
    // Keeps the date and seconds of home and replaces only its hour and minute.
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
            // The typed hour is on a 12-hour dial: 12 becomes 0 and PM adds half a day, so 12 AM
            // gives 0:00, 12 PM gives 12:00 and 3 PM gives 15:00.
            rebuild(typedValue(0) == 12 ? 0 : typedValue(0), slots_.home().time.minutes);
            if (pm) home += kHalfDay;
            return true;
        case kHomeMinute:
            if (key == dos::kCtrlPageDown) return home -= kQuarter, true;
            if (key == dos::kCtrlPageUp) return home += kQuarter, true;
            if (key == dos::kPageDown) return home -= kMinute, true;
            if (key == dos::kPageUp) return home += kMinute, true;
            if (!changed) return false;
            // The hour comes from home(), which already tells morning from afternoon, so no half
            // day is added here.
            rebuild(slots_.home().time.hours, typedValue(3));
            return true;
        case kHomeHalf:
            // A letter naming the half already shown changes nothing.
            if (((selection == 'A' || selection == 'a') && pm)) return home -= kHalfDay, true;
            if (((selection == 'P' || selection == 'p') && !pm)) return home += kHalfDay, true;
            // Half a day is added in the morning and taken off in the afternoon, so the date
            // stays.
            if (key == dos::kPageDown || key == dos::kPageUp || selection == '-' ||
                selection == '+' || selection == ' ')
                return home += pm ? -kHalfDay : kHalfDay, true;
            return false;
        case kHomeDate:
            // Steps of 28 and 7 days keep the weekday; plus and minus move a single day.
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

// The items are spans into slots_, which must stay at its address while block is in use. All
// fields share help_, so one change of its text serves them all.
void TlvWorld::bindFields(screen::ControlBlock& block) {
    auto bind = [&](int number, std::span<std::uint8_t> item, int itemLength, int row, int column,
                    int cells, std::size_t picture, char kind) {
        screen::bindField(service_, block, number, {row, column, cells, itemLength}, item, help_,
                          pictures_.at(picture), kind);
    };
    const auto sel = screen::PictureBlock::kSelection;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const auto k = static_cast<std::size_t>(slot);
        bind(kSlotToName[k], slots_.name(slot), 21, slotRow(slot), slotColumn(slot), 21, sel,
             screen::kInput);
        if (slot > 1)
            bind(kSlotToLine[k], slots_.line(slot), 24, slotRow(slot) + 1, slotColumn(slot), 24,
                 screen::PictureBlock::kAny, screen::kOutputOnce);
    }
    // Each part's column is its position in the line plus 2. Position 2, the colon, belongs to no
    // field and comes from the map.
    auto& home = slots_.line(1);
    bind(kHomeHour, std::span(home).subspan(0, 2), 2, 4, 2, 2, screen::PictureBlock::kDigits,
         screen::kInput);
    // These digits are in place for the call below but do not last: open then blanks the line and
    // writes the real hour.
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
    block.clockFormat = screen::ClockFormat::kT12D;
    const rules::CityFileRead read = open(block, paths);
    const screen::ScreenImage map = worldMap();
    service_.VIDEOPUT(map);
    // Must follow open, which empties the help text.
    screen::setText(help_,
                    read == rules::CityFileRead::kWhole ? kFirstHelp : rules::cityFileNotice(read));

    block.next = 1;
    for (;;) {
        const int c = block.next;
        block.current = c;
        // A return of 0 is taken to mean that the field's content changed; stepHome needs this to
        // act on typed digits.
        const bool changed = service_.VIDEOIO(block) == 0;
        // Names start each pass as not to be painted. This must precede the handlers below, which
        // set kInput again where a name changed.
        for (int slot = 1; slot <= kSlots; ++slot)
            block.field(kSlotToName[static_cast<std::size_t>(slot)]).kind = screen::kInputUnpainted;
        const auto& field = block.field(c);
        const int key = field.endingKey;
        const std::uint8_t selection = field.selection;
        // The live time replaces anything typed, so the field's own handling is skipped.
        if (key == dos::kF1) {
            refreshFromClock(block);
            block.next = c;
            continue;
        }
        if (kFieldToSlot[static_cast<std::size_t>(c)] != kNoSlot) {
            chooseCity(block, kFieldToSlot[static_cast<std::size_t>(c)], key, selection);
        } else if (DayNumber home = slots_.moment(1); stepHome(c, key, selection, changed, home)) {
            // No daylight flag is passed, so a moment stepped into the hour that a change back
            // repeats counts as its first pass.
            recompute(block, home);
        }
        // A stepping key holds the cursor on its field, so that it can be pressed repeatedly.
        if (key == dos::kPageDown || key == dos::kPageUp || key == dos::kCtrlPageUp ||
            key == dos::kCtrlPageDown || selection == '-' || selection == '+')
            block.next = c;
        // Set ahead of the F7 branch, which hands help_ to saveOrStay; setting it afterwards could
        // wipe out a message left there.
        screen::setText(help_, kHelp);
        // The field was handled above, so a city picked with this same key press is saved too.
        // When saveOrStay returns false, the loop goes on.
        if (key == dos::kF7) {
            auto& files = service_.platform().files;
            const platform::FileStatus saved =
                cities_.save(files, paths.path(rules::PathSlot::kCityTable));
            const std::string failure = rules::citySaveFailure(saved.error, saved.reason);
            if (screen::saveOrStay(service_, block, help_, failure)) break;
            continue;
        }
        // Leaves without writing; open loads the table again on the next run.
        if (key == dos::kEscape) break;
    }
    service_.VIDEOCLR();
}

}  // namespace clocks
