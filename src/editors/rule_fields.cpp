/*
 * Ties the ten words of a daylight-saving rule to ten screen fields, for both rule screens. Times
 * and names travel differently: a time lives as two digits in its item from loadTimes until
 * storeTimes, while an ordinal, weekday or month lives in the words and its item is only a picture
 * that fillNames redraws. A caller therefore binds, loads the times, refreshes the names before
 * each display, and stores the times before it uses the words.
 */
#include "editors/rule_fields.h"

#include <algorithm>

#include "editors/name_lists.h"
#include "screen/bind_field.h"
#include "screen/text_item.h"

namespace editors {
namespace {

enum class Kind { kHour, kMinute, kOrdinal, kWeekday, kMonth };

struct Layout {
    int row, column, length;
    Kind kind;
    int word;  // the rule word the field shows
};
// The position in this table is the field index that bind and step use, and the first five entries
// are the change to daylight time. Index 7, for example, is the ordinal at row 23, column 26, kept
// in word 6. The rows and columns must agree with the blank spans that rulesMap paints.
constexpr std::array<Layout, RuleFields::kCount> kLayout = {{
    {13, 32, 2, Kind::kHour, 3},
    {13, 35, 2, Kind::kMinute, 4},
    {14, 26, 6, Kind::kOrdinal, 1},
    {14, 33, 9, Kind::kWeekday, 2},
    {14, 46, 9, Kind::kMonth, 0},
    {22, 32, 2, Kind::kHour, 8},
    {22, 35, 2, Kind::kMinute, 9},
    {23, 26, 6, Kind::kOrdinal, 6},
    {23, 33, 9, Kind::kWeekday, 7},
    {23, 46, 9, Kind::kMonth, 5},
}};

// A two-digit time item steps 00..highest: back from 00 gives the highest, forward past the
// highest (or from an out-of-range value) gives 00.
void stepTime(std::span<std::uint8_t, 2> item, int delta, int highest) {
    const int value = screen::twoDigitValue(item);
    // With highest 59, forward from 59 makes 60 and so gives 0, and back from 75 gives 74. The
    // remainder takes 99 to 0, so the result fits two digits.
    const int next = delta < 0 ? (value == 0 ? highest : value - 1)
                               : ((value + 1) % 100 > highest ? 0 : (value + 1) % 100);
    screen::setTwoDigits(item, next);
}

}  // namespace

void RuleFields::bind(screen::ScreenService& service, screen::ControlBlock& block, int first,
                      const screen::PictureBlock& pictures, std::span<const std::uint8_t> help) {
    // Same order as kLayout: entry i here is the storage for layout entry i, so the two lists must
    // change together.
    const std::array<std::span<std::uint8_t>, kCount> items = {
        toHour_,   toMinute_,   toOrdinal_,   toWeekday_,   toMonth_,
        fromHour_, fromMinute_, fromOrdinal_, fromWeekday_, fromMonth_};
    for (int i = 0; i < kCount; ++i) {
        const Layout& layout = kLayout[static_cast<std::size_t>(i)];
        const bool time = layout.kind == Kind::kHour || layout.kind == Kind::kMinute;
        const auto item = items[static_cast<std::size_t>(i)];
        screen::bindField(
            service, block, first + i, {layout.row, layout.column, layout.length}, item, help,
            pictures.at(time ? screen::PictureBlock::kDigits : screen::PictureBlock::kSelection));
        if (time) {
            // This overwrites whatever time the item held, which is why both screens call
            // loadTimes after bind.
            std::fill(item.begin(), item.end(), '1');  // the probe value of a display item
            service.WHAT_TYPE_NBR(block, item);
        }
    }
}

void RuleFields::loadTimes(const RuleWords& words) {
    screen::setTwoDigits(toHour_, words[3]);
    screen::setTwoDigits(toMinute_, words[4]);
    screen::setTwoDigits(fromHour_, words[8]);
    screen::setTwoDigits(fromMinute_, words[9]);
}

// Works from the words alone, so a step on a name shows only once this has run again. Each group
// in the words is month, ordinal, weekday, unlike the order on the screen.
void RuleFields::fillNames(const RuleWords& words) {
    screen::setText(toOrdinal_, nameOf(kOrdinalNames, words[1]));
    screen::setText(toWeekday_, nameOf(kWeekdayNames, words[2]));
    screen::setText(toMonth_, nameOf(kMonthNames, words[0]));
    screen::setText(fromOrdinal_, nameOf(kOrdinalNames, words[6]));
    screen::setText(fromWeekday_, nameOf(kWeekdayNames, words[7]));
    screen::setText(fromMonth_, nameOf(kMonthNames, words[5]));
}

// For a time field only the item's digits change and the word stays as it was until storeTimes;
// for a name field only the word changes. Index 6 at "59" stepped forward shows "00" while
// words[9] still holds the earlier minute.
void RuleFields::step(int index, int delta, RuleWords& words) {
    const Layout& layout = kLayout[static_cast<std::size_t>(index)];
    const bool to = index < 5;
    auto& word = words[static_cast<std::size_t>(layout.word)];
    switch (layout.kind) {
        case Kind::kHour:
            stepTime(to ? toHour_ : fromHour_, delta, 23);
            break;
        case Kind::kMinute:
            stepTime(to ? toMinute_ : fromMinute_, delta, 59);
            break;
        case Kind::kOrdinal:
            // Forward from 5 (Last) gives 1 (First), and back from 1 gives 5.
            word = static_cast<std::int16_t>(stepInRange(word, delta, 5));
            break;
        case Kind::kWeekday:
            word = static_cast<std::int16_t>(stepInRange(word, delta, 7));
            break;
        case Kind::kMonth:
            word = static_cast<std::int16_t>(stepInRange(word, delta, 12));
            break;
    }
}

void RuleFields::storeTimes(RuleWords& words) const {
    words[3] = static_cast<std::int16_t>(screen::twoDigitValue(toHour_));
    words[4] = static_cast<std::int16_t>(screen::twoDigitValue(toMinute_));
    words[8] = static_cast<std::int16_t>(screen::twoDigitValue(fromHour_));
    words[9] = static_cast<std::int16_t>(screen::twoDigitValue(fromMinute_));
}

}  // namespace editors
