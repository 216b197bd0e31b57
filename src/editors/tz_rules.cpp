/*
 * Runs the rule screen as a loop around VIDEOIO, which edits one field per pass. Steps go straight
 * into record_ through words() and setWords(), while the typed times stay in fields_ until save()
 * merges them. The file must be read before the help, the times and the names are filled, since
 * all three come from record_.
 */
#include "editors/tz_rules.h"

#include "calendar/rule_moments.h"
#include "editors/rules_map.h"
#include "platform/dos_keys.h"
#include "screen/save_or_stay.h"
#include "screen/step_direction.h"
#include "screen/text_item.h"

namespace editors {
// The answer depends on the clock's current year as well as on the rule, so it is worked out
// afresh at each call.
std::string_view TzRules::helpText() const {
    calendar::DaylightRule rule;
    for (int i = 0; i < calendar::kRuleWords; ++i) rule.words[i] = record_.word(i);
    const calendar::ChangeMoments moments =
        calendar::changeMoments(rule, service_.platform().clock.now().year);
    return calendar::noDaylightTime(moments) ? kNoDaylightHelp : kRulesHelp;
}

RuleWords TzRules::words() const {
    RuleWords w{};
    for (int i = 0; i < 10; ++i) w[static_cast<std::size_t>(i)] = record_.word(i);
    return w;
}

void TzRules::setWords(const RuleWords& w) {
    for (int i = 0; i < 10; ++i) record_.setWord(i, w[static_cast<std::size_t>(i)]);
}

std::string TzRules::save() {
    RuleWords w = words();
    // The times must enter the words before writeRules, which writes only what record_ holds.
    fields_.storeTimes(w);
    setWords(w);
    auto& files = service_.platform().files;
    const platform::FileStatus saved =
        rules::writeRules(files, platform::joinPath(home_, rules::kFileName), record_, saved_);
    return rules::saveFailure("rules", rules::kFileName, saved.error, saved.reason);
}

void TzRules::TZRULES(screen::ScreenImage& map) {
    screen::ControlBlock block(RuleFields::kCount);
    screen::PictureBlock pictures;
    block.normalAttribute = 0x0C;
    block.clockFormat = screen::ClockFormat::kT12DLong;
    fields_.bind(service_, block, 1, pictures, help_);
    rules::readRules(service_.platform().files, platform::joinPath(home_, rules::kFileName),
                     record_, saved_);
    screen::setText(help_, helpText());
    fields_.loadTimes(words());
    putRulesPanel(map);
    map.border = 1;
    service_.VIDEOPUT(map);

    block.next = 1;
    for (;;) {
        const int c = block.next;
        block.current = c;
        // Refilled on every pass, because a step in the previous one may have changed the words.
        fields_.fillNames(words());
        service_.VIDEOIO(block);
        // A message shown for one step gives way to the help again.
        screen::setText(help_, helpText());
        const auto& field = block.field(c);
        const int key = field.endingKey;
        const int delta = screen::stepDirection(key, field.selection);
        if (delta != 0) {
            RuleWords w = words();
            // Fields count from 1 and the step items from 0: field 1 steps item 0.
            fields_.step(c - 1, delta, w);
            setWords(w);
            // Keeps the user on the stepped field, so that repeated presses go on through its
            // values.
            block.next = c;
        }
        if (key == dos::kF7) {
            // save() runs first, as an argument; the loop ends only if saveOrStay accepts its
            // result.
            if (screen::saveOrStay(service_, block, help_, save())) break;
            continue;
        }
        // Leaves without writing the file; words already stepped remain in record_.
        if (key == dos::kEscape) break;
    }
    service_.VIDEOCLR();
}

}  // namespace editors
