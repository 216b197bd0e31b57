#include "editors/tz_rules.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "editors/name_lists.h"
#include "editors/rules_map.h"
#include "platform/dos_keys.h"

namespace editors {
namespace {

constexpr std::string_view kHelp =
    "Press [F7] to Exit and SAVE Changes - Or Press [Escape] to EXIT Without Saving  ";
constexpr std::string_view kSaveFailed =
    "The rules could not be saved (disk full or read-only?) - [F7] to retry, [Esc] to leave";

template <std::size_t N>
void setText(std::array<std::uint8_t, N>& item, std::string_view text) {
    item.fill(' ');
    std::memcpy(item.data(), text.data(), std::min(text.size(), N));
}

void setTwoDigits(std::array<std::uint8_t, 2>& item, int value) {
    value = ((value % 100) + 100) % 100;
    item = {static_cast<std::uint8_t>('0' + value / 10), static_cast<std::uint8_t>('0' + value % 10)};
}

// Two typed characters as the rule word: 10 times the low four bits of the first plus those of
// the second, so "45" is 45 and a blank counts as 0.
int twoDigitValue(const std::array<std::uint8_t, 2>& item) {
    return 10 * (item[0] & 0x0F) + (item[1] & 0x0F);
}

// Which rule word (or time item) each of the ten fields edits.
enum class Kind { kHour, kMinute, kOrdinal, kWeekday, kMonth };
struct FieldLayout {
    int row, column, length;
    Kind kind;
    int word;  // the rule word an ordinal, weekday or month field steps
};
constexpr std::array<FieldLayout, 10> kFields = {{
    {13, 32, 2, Kind::kHour, 3},   {13, 35, 2, Kind::kMinute, 4}, {14, 26, 6, Kind::kOrdinal, 1},
    {14, 33, 9, Kind::kWeekday, 2}, {14, 46, 9, Kind::kMonth, 0},  {22, 32, 2, Kind::kHour, 8},
    {22, 35, 2, Kind::kMinute, 9}, {23, 26, 6, Kind::kOrdinal, 6}, {23, 33, 9, Kind::kWeekday, 7},
    {23, 46, 9, Kind::kMonth, 5},
}};

// The two-digit time items step 00..23 or 00..59 with wrap.
void stepTime(std::array<std::uint8_t, 2>& item, int delta, int highest) {
    const int value = twoDigitValue(item);
    int next = 0;
    if (delta < 0) next = value == 0 ? highest : value - 1;
    else next = (value + 1) % 100 > highest ? 0 : (value + 1) % 100;
    setTwoDigits(item, next);
}

}  // namespace

std::string joinPath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (path.empty() || path.back() != '\\') path += '\\';
    return path + std::string(name);
}

std::string TzRules::rulesPath() const { return joinPath(home_, rules::kFileName); }

void TzRules::fillNames() {
    setText(toOrdinal_, nameOf(kOrdinalNames, record_.word(1)));
    setText(toWeekday_, nameOf(kWeekdayNames, record_.word(2)));
    setText(toMonth_, nameOf(kMonthNames, record_.word(0)));
    setText(fromOrdinal_, nameOf(kOrdinalNames, record_.word(6)));
    setText(fromWeekday_, nameOf(kWeekdayNames, record_.word(7)));
    setText(fromMonth_, nameOf(kMonthNames, record_.word(5)));
}

void TzRules::step(int field, int delta) {
    const FieldLayout& f = kFields[static_cast<std::size_t>(field - 1)];
    const bool to = field <= 5;
    switch (f.kind) {
        case Kind::kHour: stepTime(to ? toHour_ : fromHour_, delta, 23); break;
        case Kind::kMinute: stepTime(to ? toMinute_ : fromMinute_, delta, 59); break;
        case Kind::kOrdinal:
            record_.setWord(f.word, static_cast<std::int16_t>(stepInRange(record_.word(f.word), delta, 5)));
            break;
        case Kind::kWeekday:
            record_.setWord(f.word, static_cast<std::int16_t>(stepInRange(record_.word(f.word), delta, 7)));
            break;
        case Kind::kMonth:
            record_.setWord(f.word, static_cast<std::int16_t>(stepInRange(record_.word(f.word), delta, 12)));
            break;
    }
}

bool TzRules::save() {
    record_.setWord(3, static_cast<std::int16_t>(twoDigitValue(toHour_)));
    record_.setWord(8, static_cast<std::int16_t>(twoDigitValue(fromHour_)));
    record_.setWord(4, static_cast<std::int16_t>(twoDigitValue(toMinute_)));
    record_.setWord(9, static_cast<std::int16_t>(twoDigitValue(fromMinute_)));
    return rules::writeRules(service_.platform().files, rulesPath(), record_) == 0;
}

void TzRules::TZRULES(screen::ScreenImage& map) {
    screen::ControlBlock block(10);
    screen::PictureBlock pictures;
    block.normalAttribute = 0x0C;
    block.clockFormat = 5;
    const std::array<std::span<std::uint8_t>, 10> items = {
        toHour_, toMinute_, toOrdinal_, toWeekday_, toMonth_,
        fromHour_, fromMinute_, fromOrdinal_, fromWeekday_, fromMonth_};
    for (int i = 1; i <= 10; ++i) {
        const FieldLayout& layout = kFields[static_cast<std::size_t>(i - 1)];
        auto& field = block.field(i);
        field.row = layout.row;
        field.column = layout.column;
        field.displayLength = layout.length;
        field.itemLength = layout.length;
        block.current = i;
        const bool time = layout.kind == Kind::kHour || layout.kind == Kind::kMinute;
        service_.BINDFLD(block, items[static_cast<std::size_t>(i - 1)], help_,
                         pictures.at(time ? screen::PictureBlock::kDigits : screen::PictureBlock::kSelection));
        field.kind = screen::kInput;
        field.editAttribute = block.displayKind == 'C' ? 0x0E : 0x70;
        if (time) {
            auto& item = items[static_cast<std::size_t>(i - 1)];
            std::fill(item.begin(), item.end(), '1');
            service_.WHAT_TYPE_NBR(block, item);
        }
    }
    rules::readRules(service_.platform().files, rulesPath(), record_);
    setText(help_, kHelp);
    setTwoDigits(toHour_, record_.word(3));
    setTwoDigits(fromHour_, record_.word(8));
    setTwoDigits(toMinute_, record_.word(4));
    setTwoDigits(fromMinute_, record_.word(9));
    putRulesPanel(map);
    map.border = 1;
    service_.VIDEOPUT(map);

    block.next = 1;
    for (;;) {
        const int c = block.next;
        block.current = c;
        fillNames();
        service_.VIDEOIO(block);
        setText(help_, kHelp);  // a message shown for one step gives way to the help again
        const auto& field = block.field(c);
        const int key = field.endingKey;
        if (key == dos::kPageUp || field.selection == '-') {
            step(c, -1);
            block.next = c;
        } else if (key == dos::kPageDown || field.selection == '+') {
            step(c, +1);
            block.next = c;
        }
        if (key == dos::kF7) {
            if (save()) break;
            // Nothing is lost: the screen stays, says so and lets the user try again or leave.
            setText(help_, kSaveFailed);
            service_.beep();
            block.next = c;
            continue;
        }
        if (key == dos::kEscape) break;
    }
    service_.VIDEOCLR();
}

}  // namespace editors
