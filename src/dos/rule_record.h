// ZONE-FIX's reading of the rules file localdst.db: the rule words between the markers, and
// the damage it refuses to act on. Freestanding.
#pragma once

#include "calendar/rule_moments.h"

namespace zonefix {

enum class RuleRead : uint8_t { kRead, kShort, kBadMarker, kOutOfRange };

// Takes the rule out of the file's bytes. A short file, a wrong marker or a word the rules
// screen cannot hold (month 1-12, ordinal 1-5, weekday 1-7, hour and minute two digits) is
// damage: the rule is then left as it was.
RuleRead ruleFromFile(const uint8_t* bytes, unsigned size, calendar::DaylightRule& rule);

// The damage in words, for the one line ZONE-FIX prints ("too short" ...).
const char* damageText(RuleRead read);

}  // namespace zonefix
