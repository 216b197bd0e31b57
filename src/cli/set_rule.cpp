/*
 * Finds a daylight-saving rule by zone, TZ string or city and saves it in the folder's
 * localdst.db. The finders answer with a RuleFound whose status steers setLocalRule: kNotFound
 * sends it on to the city file, while kBadValue ends the search. A rule from a zone file also
 * carries the zone's clock, and setLocalRule compares the two before anything is written.
 * setLocalRule and startLocalRule both save through writeLocalRule, which reads the existing
 * record first and replaces only its rule words.
 */
#include "cli/set_rule.h"

#include <map>

#include "cli/city_names.h"
#include "cli/exit_status.h"
#include "cli/home_cities.h"
#include "cli/option_folder.h"
#include "cli/rule_check.h"
#include "cli/rule_words.h"
#include "cli/text_views.h"
#include "platform/posix/posix_files.h"
#include "rules/city_file.h"
#include "rules/posix_tz.h"
#include "rules/rules_file.h"
#include "rules/tzdata/tz_database.h"

namespace cli {
namespace fs = std::filesystem;
namespace {

// A city or zone without daylight time gets the rule that says so (its two moments the same).
RuleFound ruleOfRecord(const rules::CityRecord& record) {
    RuleFound found;
    found.rule = record.observes() ? record.daylightRule() : calendar::kNoDaylightRule;
    return found;
}

// Converts a POSIX rule to the form localdst.db holds, or answers kBadValue with the reason. It
// leaves the clock unset, so its rule goes unchecked against zone data unless ruleOfZone adds one.
RuleFound ruleOfPosix(const rules::PosixZone& posix, const std::string& name) {
    RuleFound found;
    std::string why;
    if (const auto rule = rules::localRuleOf(posix, why)) {
        found.rule = *rule;
        return found;
    }
    found.status = exit_status::kBadValue;
    found.error = "the rule of " + name + " cannot be kept in localdst.db: " + why;
    return found;
}

// The rule that governs the folder's local clock: localdst.db's, else the default rule.
std::string governingRule(platform::Files& files, int year) {
    rules::RulesRecord record = rules::RulesRecord::initial();
    // Only a file that cannot be opened means the default rule; after any other result the words
    // come from the record as it then stands.
    if (rules::readRules(files, folderFile(files, rules::kFileName), record) == rules::kCannotOpen)
        return defaultRuleNamed(year);
    calendar::DaylightRule rule;
    for (int w = 0; w < calendar::kRuleWords; ++w) rule.words[w] = record.word(w);
    return "localdst.db's rule (" + ruleInWords(rule, year) + ")";
}

// A city's rule from its zone in the tz database, the zone named by the home's zone list (the
// city's record may be older than the tz data); from its record where the list does not say.
RuleFound ruleOfCity(const rules::CityRecord& city, const fs::path& folder,
                     const fs::path& zoneinfo);

}  // namespace

// Tries the name as a zone file first, then as a TZ string. The choice between kBadValue and
// kNotFound matters to the callers: only kNotFound lets them look elsewhere, at a city or a city's
// own record.
RuleFound ruleOfZone(const std::string& zone, const fs::path& zoneinfo) {
    RuleFound found;
    std::string why;
    // The name is tested before a path is built from it, so a string that is no zone name never
    // reaches the file system.
    const auto data = rules::isZoneName(zone) ? rules::readZone(zoneinfo, zone, why) : std::nullopt;
    if (data) {
        if (data->rule) {
            found = ruleOfPosix(*data->rule, zone);
            // Held up against the zone's own data before it is written.
            found.zone = zone;
            // The clock is set even when ruleOfPosix refused the rule, so status has to be looked
            // at before the clock is used.
            found.clock = data->clock();
            // fitOf adds an hour while daylight time runs, so it needs the winter offset. Where
            // the zone calls its summer clock standard and goes back an hour in winter, that hour
            // is taken off: 3600 seconds east gives 60 - 60 = 0 minutes.
            found.standardMinutes =
                data->rule->standardSeconds / 60 - (rules::negativeDaylight(*data->rule) ? 60 : 0);
            return found;
        }
        found.status = exit_status::kBadValue;
        found.error = "the rule of " + zone + " cannot be kept in localdst.db: " + data->ruleWhy;
        return found;
    }
    std::error_code error;
    // A file that is there but does not read is reported as such; kNotFound here would send the
    // search on to a city of the same name.
    if (rules::isZoneName(zone) && fs::exists(zoneinfo / zone, error)) {
        found.status = exit_status::kBadValue;  // there, but no zone file that reads
        found.error = why;
        return found;
    }
    // A TZ value of its own ("CET-1CEST,M3.5.0,M10.5.0/3") names its rule itself.
    std::string posixWhy;
    if (const auto posix = rules::parsePosix(zone, posixWhy, rules::defaultChanges(zoneinfo)))
        return ruleOfPosix(*posix, rules::shownText(zone));
    // No zone or city name has a digit: such a name was meant as a TZ string.
    if (zone.find_first_of("0123456789") != std::string::npos) {
        // kBadValue rather than kNotFound keeps a mistyped TZ string from being looked up as a
        // city, and its message carries the parser's reason.
        found.status = exit_status::kBadValue;
        found.error = "no tz zone named " + rules::shownText(zone) + ", nor a TZ rule: " + posixWhy;
        return found;
    }
    found.status = exit_status::kNotFound;
    found.error = "no tz zone named " + rules::shownText(zone);
    return found;
}

namespace {

// Looks up the city's shown name in the home's zone list and takes that zone's rule, with the
// clock to check it by. The record's rule comes without a clock.
RuleFound ruleOfCity(const rules::CityRecord& city, const fs::path& folder,
                     const fs::path& zoneinfo) {
    std::map<std::string, std::string> zones;
    readZonesByName(folder / kZonesFile, zones);
    // A zone whose rule cannot be kept is returned with its error too. Only a zone that is not
    // found falls back to the record, so an older rule never quietly stands in for one that was
    // refused.
    if (const auto zone = zones.find(shownName(city)); zone != zones.end())
        if (RuleFound found = ruleOfZone(zone->second, zoneinfo);
            found.status != exit_status::kNotFound)
            return found;
    return ruleOfRecord(city);
}

}  // namespace

// Runs in three stages: find the rule, weigh it against the zone's clock if it has one, then
// write. A failure in the first two returns before the file is touched.
RuleSet setLocalRule(const platform::DriveMap& drives, const fs::path& folder,
                     const std::string& name, const fs::path& zoneinfo, int year, std::time_t now) {
    RuleSet result;
    platform::PosixFiles files(drives, folder);
    RuleFound found = ruleOfZone(name, zoneinfo);
    if (found.status == exit_status::kNotFound) {
        rules::CityTable table;
        const auto read = rules::readCityFile(files, folderFile(files, rules::kCityFile), table);
        // A short city file is searched as well as a whole one; any other result of the read means
        // no city can be matched.
        const bool readable =
            read == rules::CityFileRead::kWhole || read == rules::CityFileRead::kShort;
        const CityFound city = readable ? findCity(table, name) : CityFound{};
        // Number 0 means no single city was found. The status then stays kNotFound from ruleOfZone
        // and only the message is replaced.
        if (city.number != 0)
            found = ruleOfCity(table.city(city.number), folder, zoneinfo);
        else
            found.error =
                city.error.starts_with("no city") ? "no tz zone or city named " + name : city.error;
    }
    std::optional<std::string> note;
    // Rules from a TZ string or a city's record have no clock and skip this check.
    if (found.status == 0 && found.clock) {
        const RuleVerdict verdict = verdictOf(
            fitOf(found.rule, found.standardMinutes, *found.clock, now, now + kComingYear),
            found.zone, now);
        // Refusal takes more than half of the 365 days: 200 missed days give 400 > 365 and are
        // refused, while 182.5 give exactly 365 and pass with a note. Setting kBadValue here also
        // brings in the ending added below.
        if (verdict.refused) {
            found.status = exit_status::kBadValue;
            found.error = "the rule of " + found.zone +
                          " cannot be kept in localdst.db: " + verdict.note.value_or("");
        }
        note = verdict.note;
    }
    // Nothing has been written yet, so governingRule reads the rule that stays in force.
    if (found.status == exit_status::kBadValue)
        found.error += "; nothing written: " + governingRule(files, year) +
                       " governs; another zone or city, or the rules screen (5 in the menu), "
                       "chooses another";
    if (found.status != 0) {
        result.status = found.status;
        result.error = "tlv: --set-rule: " + found.error + "\n";
        return result;
    }
    result = writeLocalRule(drives, folder, found.rule, year);
    // A note travels in `error` while status stays 0, so success must be judged by status and not
    // by an empty error.
    if (result.status != 0)
        result.error = "tlv: --set-rule: " + result.error + "\n";
    else if (note)
        result.error = "tlv: --set-rule: " + *note + "\n";
    // The damage warning goes ahead of the error or note; each already ends its own line, so they
    // join without a separator.
    result.error = result.warnings + result.error;
    return result;
}

// Both ways to fail, no usable rule in the zone and a failed write, end in the same sentence. This
// works because the errors of ruleOfUserZone and writeLocalRule carry no line end. The rule is not
// weighed against the zone's clock here.
std::optional<std::string> startLocalRule(const platform::DriveMap& drives, const fs::path& folder,
                                          const rules::UserZone& zone, int year) {
    const RuleFound own = ruleOfUserZone(zone);
    std::string why = own.error;
    if (own.status == 0) {
        const RuleSet written = writeLocalRule(drives, folder, own.rule, year);
        if (written.status == 0) return std::nullopt;
        why = written.error;
    }
    return why + "; so " + defaultRuleNamed(year) + " governs the rules screen, --changes and " +
           "ZONE-FIX: " + kChoosingARule;
}

RuleFound ruleOfUserZone(const rules::UserZone& zone) {
    // Both parts are needed: a zone may have no clock, or a clock with listed changes but no rule
    // to follow them.
    if (zone.clock && zone.clock->rule()) return ruleOfPosix(*zone.clock->rule(), zone.shown);
    RuleFound found;
    found.status = exit_status::kBadValue;
    found.error = zone.shown + " has no rule for the years after its listed changes";
    return found;
}

// Reads the record, replaces its rule words and writes it back. The damage test comes before the
// write, which would otherwise replace the file it has to describe.
RuleSet writeLocalRule(const platform::DriveMap& drives, const fs::path& folder,
                       const calendar::DaylightRule& rule, int year) {
    RuleSet result;
    platform::PosixFiles files(drives, folder);
    rules::RulesRecord record = rules::RulesRecord::initial();
    rules::SavedFile saved;
    const std::string path = folderFile(files, rules::kFileName);
    // The reserved bytes of a file there are kept; a damaged one is said, and written whole.
    if (const std::string damage = rules::rulesFileDamage(files, path); !damage.empty())
        result.warnings = "tlv: --set-rule: warning: the rules file " + files.hostName(path) +
                          " was damaged (" + damage + "): it is written whole\n";
    // The read must come before the new words are set, or it would overwrite them. Its result is
    // not checked, so a folder without the file goes on to the write too. `saved` passes from here
    // to writeRules.
    rules::readRules(files, path, record, saved);
    for (int w = 0; w < calendar::kRuleWords; ++w) record.setWord(w, rule.words[w]);
    if (const auto written = rules::writeRules(files, path, record, saved); written.error != 0) {
        const int error = written.error;
        const std::string& reason = written.reason;
        // hostName may come back empty; the message then names the file by the folder given.
        const std::string host = files.hostName(path).empty() ? (folder / rules::kFileName).string()
                                                              : files.hostName(path);
        // A file changed by another program gets its own status, since running the option again
        // can succeed there.
        result.status = error == rules::kChangedElsewhere ? exit_status::kChangedByAnother
                                                          : exit_status::kCannotWrite;
        result.error = error == rules::kChangedElsewhere
                           ? host +
                                 " was changed by another tlv since it was read: nothing "
                                 "written; run it again"
                           : cannotWrite(host, reason);
        return result;
    }
    // The line is made from the record just written, so it shows this year's changes under the new
    // rule.
    result.out = localChangesLine(record, year) + "\n";
    return result;
}

}  // namespace cli
