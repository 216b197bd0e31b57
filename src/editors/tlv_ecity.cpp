/*
 * Runs the city rules screen on a work copy of one city at a time. load spreads a table record
 * over the items the fields edit, and store gathers them back; the loop stores after every step,
 * so the table in memory is current whenever the city changes or F7 writes the file. Leaving a
 * city always means store, then a new current_, then load, and a different order would write one
 * city's values over another's.
 */
#include "editors/tlv_ecity.h"

#include <algorithm>
#include <limits>

#include "editors/rules_map.h"
#include "editors/tz_rules.h"
#include "editors/uconly.h"
#include "platform/dos_keys.h"
#include "screen/bind_field.h"
#include "screen/numeric.h"
#include "screen/save_or_stay.h"
#include "screen/step_direction.h"
#include "screen/text_item.h"

namespace editors {
namespace {

// The ten rule fields follow the three city fields, so they are fields 4 to 13 of the block.
constexpr int kName = 1, kObserve = 2, kOffset = 3, kFirstRuleField = 4;
constexpr std::uint8_t kControlE = 5;
constexpr std::int16_t kHighestOffset = 1300;  // +13.00

}  // namespace

void TlvECity::load(int city) {
    const rules::CityRecord record = cities_.table.city(city);
    for (int i = 0; i < 10; ++i) words_[static_cast<std::size_t>(i)] = record.rule(i);
    screen::numeric::write(offset_, 3, screen::kPacked, record.offset());
    // Any letter but Y counts as not observing, and store then writes it back as N.
    observe_ = record.observe() == 'Y' ? 1 : 2;
    std::copy_n(record.bytes.begin() + rules::CityRecord::kNameAt, name_.size(), name_.begin());
    fields_.loadTimes(words_);
}

void TlvECity::store(int city) {
    // Starts from the record already in the table, so that bytes without a field here survive.
    rules::CityRecord record = cities_.table.city(city);
    fields_.storeTimes(words_);
    for (int i = 0; i < 10; ++i) record.setRule(i, words_[static_cast<std::size_t>(i)]);
    // Three packed bytes hold five digits, more than a signed word can. The loop has already
    // replaced offsets that do not fit before it gets here.
    record.setOffset(static_cast<std::int16_t>(screen::numeric::read(offset_, 3, screen::kPacked)));
    record.setObserve(observe_ == 1 ? 'Y' : 'N');
    std::copy(name_.begin(), name_.end(), record.bytes.begin() + rules::CityRecord::kNameAt);
    cities_.table.setCity(city, record);  // byte 43, the spare, is carried through
}

// Field 1 has two uses: picking a city, where a typed letter is a search, and editing the name,
// where it is text. Binding it again with another picture switches between them.
void TlvECity::bindName(screen::ControlBlock& block, bool editing) {
    screen::bindField(
        service_, block, kName, {7, 20, 20}, name_, help_,
        pictures_.at(editing ? screen::PictureBlock::kAny : screen::PictureBlock::kSelection),
        screen::kInput, editing ? screen::EditAttributes{0x3A, 0x09} : screen::EditAttributes{});
}

void TlvECity::chooseCity(screen::ControlBlock& block, int key, std::uint8_t selection) {
    store(current_);
    // Ctrl-E keeps the city and only opens its name for editing; any other way through this method
    // closes the editing again.
    if (selection == kControlE) {
        bindName(block, true);
        block.next = kName;
        return;
    }
    bindName(block, false);
    current_ += screen::stepDirection(key, selection);
    if (selection != 0) {
        std::array<std::uint8_t, 1> letter{selection};
        UCONLY(letter, 1);
        // A result of 0 means no city was found, and current_ stays where it was.
        if (const int found = cities_.table.findByInitial(letter[0], current_); found != 0)
            current_ = found;
    }
    // Stepping on from the last city gives 251 and so city 1; back from city 1 gives 0 and so city
    // 250.
    if (current_ > rules::kCities) current_ = 1;
    if (current_ < 1) current_ = rules::kCities;
    load(current_);
}

void TlvECity::TLVECITY(screen::ScreenImage& map, const rules::InstallPaths& paths) {
    screen::ControlBlock block(13);
    block.normalAttribute = 0x0C;
    block.clockFormat = screen::ClockFormat::kT12DLong;
    bindName(block, false);
    screen::bindField(service_, block, kObserve, {7, 41, 8}, observeText_, help_,
                      pictures_.at(screen::PictureBlock::kSelection));
    auto& offsetField = block.field(kOffset);
    offsetField.decimals = 2;
    offsetField.editStyle = '+';
    screen::bindField(service_, block, kOffset, {8, 54, 6}, offset_, help_,
                      pictures_.at(screen::PictureBlock::kNumeric));
    // Binding leaves probe values in the offset and the time items. The load of city 1 below
    // replaces them, so it has to come after all the binding.
    offset_ = {0x11, 0x11, 0x1C};  // the probe value of a packed item
    service_.WHAT_TYPE_NBR(block, offset_);
    fields_.bind(service_, block, kFirstRuleField, pictures_, help_);

    const std::string path = paths.path(rules::PathSlot::kCityTable);
    const rules::CityFileRead read = cities_.load(service_.platform().files, path);
    // If the file was not read whole, the notice takes the help line for the first display, and
    // the loop then puts the usual text back.
    screen::setText(help_,
                    read == rules::CityFileRead::kWhole ? kRulesHelp : rules::cityFileNotice(read));
    putCityLine(map);
    map.border = 1;
    current_ = 1;
    load(current_);
    service_.VIDEOPUT(map);

    block.next = kName;
    for (;;) {
        const int c = block.next;
        block.current = c;
        // The name and observe texts are derived from the work rule, so they are made afresh
        // before every display.
        fields_.fillNames(words_);
        screen::setText(observeText_, observe_ == 1 ? "  DOES  " : "Does NOT");
        service_.VIDEOIO(block);
        screen::setText(help_, kRulesHelp);  // a message shows for one step only
        const auto& field = block.field(c);
        const int key = field.endingKey;
        const std::uint8_t selection = field.selection;
        const int delta = screen::stepDirection(key, selection);
        if (c == kName) {
            chooseCity(block, key, selection);
        } else if (c == kObserve) {
            if (delta != 0 || selection == ' ') observe_ = observe_ == 1 ? 2 : 1;  // two values
        } else if (c == kOffset) {
            const std::int64_t offset = screen::numeric::read(offset_, 3, screen::kPacked);
            // 1300 stays, while 1301 becomes 0.
            if (offset > kHighestOffset) screen::numeric::write(offset_, 3, screen::kPacked, 0);
            // The record keeps the offset in a signed word: one it cannot hold (-500.00 would
            // come back as +155.36) is refused, and the city keeps the offset it had.
            if (offset < std::numeric_limits<std::int16_t>::min()) {
                // The table still has the earlier offset, because this step's store has not run
                // yet.
                screen::numeric::write(offset_, 3, screen::kPacked,
                                       cities_.table.city(current_).offset());
                service_.beep();
            }
            // Comes after the two range checks because chooseCity stores the offset first. The
            // selection goes in as 0 so that nothing typed here is taken for a city's initial.
            if (key == dos::kPageUp || key == dos::kPageDown) chooseCity(block, key, 0);
        } else if (delta != 0) {
            fields_.step(c - kFirstRuleField, delta, words_);
        }
        // Every step ends with the work rule back in the table; a step keeps the cursor where
        // the step worked (field 1 after a city was stepped from the offset field).
        store(current_);
        if (delta != 0) block.next = block.current;
        if (key == dos::kF7) {
            auto& files = service_.platform().files;
            // The step's store has already run, so the file includes the edit that F7 ended. When
            // the save fails and the screen stays, the loop goes on with the edits intact.
            const platform::FileStatus saved = cities_.save(files, path);
            const std::string failure = rules::citySaveFailure(saved.error, saved.reason);
            if (screen::saveOrStay(service_, block, help_, failure)) break;
            continue;
        }
        // Escape writes nothing to the file, though the edits stay in the table in memory.
        if (key == dos::kEscape) break;
    }
    service_.VIDEOCLR();
}

}  // namespace editors
