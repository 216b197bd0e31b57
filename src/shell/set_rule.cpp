/*
 * Finds the daylight rule that a name stands for and writes it into the rules file of a folder. A
 * name is tried as a tz zone, then as a TZ string, and last as a city of the folder's city file;
 * kNotFound is the one status that passes it on to the next source, while a bad value ends the
 * search with its own message. The rule found then replaces the rule words of the record read from
 * the file, and the rest of that record is written back as it was.
 */
#include "shell/set_rule.h"

#include <map>

#include "platform/posix_files.h"
#include "rules/city_file.h"
#include "rules/posix_tz.h"
#include "rules/rules_file.h"
#include "rules/tzdata/tz_database.h"
#include "shell/city_names.h"
#include "shell/exit_status.h"
#include "shell/home_cities.h"
#include "shell/option_folder.h"
#include "shell/text_views.h"

namespace shell {
namespace fs = std::filesystem;
namespace {

// A city or zone without daylight time gets the rule that says so (its two moments the same).
RuleFound ruleOfRecord(const rules::CityRecord& record) {
    RuleFound found;
    found.rule = record.observes() ? record.daylightRule() : calendar::kNoDaylightRule;
    return found;
}

// Goes through a CityRecord, so a POSIX rule meets the same limits as a city's. When the record
// cannot hold it, the status is kBadValue and the text from recordOf says why.
RuleFound ruleOfPosix(const rules::PosixZone& posix, const std::string& name) {
    std::string why;
    const auto record = rules::recordOf(posix, why);
    if (!record) {
        RuleFound found;
        found.status = exit_status::kBadValue;
        found.error = "the rule of " + name + " cannot be kept in localdst.db: " + why;
        return found;
    }
    return ruleOfRecord(*record);
}

// A city's rule from its zone in the tz database, the zone named by the home's zone list (the
// city's record may be older than the tz data); from its record where the list does not say.
RuleFound ruleOfCity(const rules::CityRecord& city, const fs::path& folder,
                     const fs::path& zoneinfo);

}  // namespace

// The order of the tries decides the status. A zone that reads but has no usable rule is a bad
// value, not an unknown name, so the caller does not go on to look for a city. A plain word such
// as "Paris", with no such zone, reaches the end as kNotFound.
RuleFound ruleOfZone(const std::string& zone, const fs::path& zoneinfo) {
    RuleFound found;
    std::string why;
    // Only a name that isZoneName accepts is looked up under zoneinfo, here and in the existence
    // test below; another goes straight to the TZ string parser.
    const auto data = rules::isZoneName(zone) ? rules::readZone(zoneinfo, zone, why) : std::nullopt;
    if (data) {
        if (data->rule) return ruleOfPosix(*data->rule, zone);
        found.status = exit_status::kBadValue;
        found.error = "the rule of " + zone + " cannot be kept in localdst.db: " + data->ruleWhy;
        return found;
    }
    std::error_code error;
    if (rules::isZoneName(zone) && fs::exists(zoneinfo / zone, error)) {
        found.status = exit_status::kBadValue;  // there, but no zone file that reads
        found.error = why;
        return found;
    }
    // A TZ value of its own ("CET-1CEST,M3.5.0,M10.5.0/3") names its rule itself.
    std::string posixWhy;
    if (const auto posix = rules::parsePosix(zone, posixWhy))
        return ruleOfPosix(*posix, rules::shownText(zone));
    // No zone or city name has a digit: such a name was meant as a TZ string.
    if (zone.find_first_of("0123456789") != std::string::npos) {
        // kBadValue keeps a mistyped TZ string from being searched for as a city, and the parser's
        // reason reaches the user.
        found.status = exit_status::kBadValue;
        found.error = "no tz zone named " + rules::shownText(zone) + ", nor a TZ rule: " + posixWhy;
        return found;
    }
    found.status = exit_status::kNotFound;
    found.error = "no tz zone named " + rules::shownText(zone);
    return found;
}

namespace {

RuleFound ruleOfCity(const rules::CityRecord& city, const fs::path& folder,
                     const fs::path& zoneinfo) {
    std::map<std::string, std::string> zones;
    readZonesByName(folder / kZonesFile, zones);
    // Only kNotFound falls back to the city's record. A listed zone that is there but gives no
    // usable rule returns its error, so an older rule is not put in its place unnoticed.
    if (const auto zone = zones.find(shownName(city)); zone != zones.end())
        if (RuleFound found = ruleOfZone(zone->second, zoneinfo);
            found.status != exit_status::kNotFound)
            return found;
    return ruleOfRecord(city);
}

}  // namespace

// A zone name wins over a city of the same name, as the city file is read only after kNotFound.
// The year does not affect what is stored; it only goes into the line that reports the changes.
RuleSet setLocalRule(const platform::DriveMap& drives, const fs::path& folder,
                     const std::string& name, const fs::path& zoneinfo, int year) {
    RuleSet result;
    platform::PosixFiles files(drives, folder);
    RuleFound found = ruleOfZone(name, zoneinfo);
    if (found.status == exit_status::kNotFound) {
        rules::CityTable table;
        const auto read = rules::readCityFile(files, folderFile(files, rules::kCityFile), table);
        const bool readable =
            read == rules::CityFileRead::kWhole || read == rules::CityFileRead::kShort;
        const CityFound city = readable ? findCity(table, name) : CityFound{};
        // Number 0 means no city was found; found then keeps its kNotFound status and only its
        // text changes.
        if (city.number != 0)
            found = ruleOfCity(table.city(city.number), folder, zoneinfo);
        else
            found.error =
                city.error.starts_with("no city") ? "no tz zone or city named " + name : city.error;
    }
    if (found.status != 0) {
        result.status = found.status;
        result.error = "tlv: --set-rule: " + found.error + "\n";
        return result;
    }
    return writeLocalRule(drives, folder, found.rule, year);
}

// A zone of the user's own may list single changes and have no rule for later years; without one
// there is nothing to store.
RuleFound ruleOfUserZone(const rules::UserZone& zone) {
    if (zone.clock && zone.clock->rule()) return ruleOfPosix(*zone.clock->rule(), zone.shown);
    RuleFound found;
    found.status = exit_status::kBadValue;
    found.error = zone.shown + " has no rule for the years after its listed changes";
    return found;
}

// The status, not the error text, tells success from failure: a damaged file leaves a warning in
// error even when the write succeeds with status 0.
RuleSet writeLocalRule(const platform::DriveMap& drives, const fs::path& folder,
                       const calendar::DaylightRule& rule, int year) {
    RuleSet result;
    platform::PosixFiles files(drives, folder);
    rules::RulesRecord record = rules::RulesRecord::initial();
    rules::SavedFile saved;
    const std::string path = folderFile(files, rules::kFileName);
    // The reserved bytes of a file there are kept; a damaged one is said, and written whole.
    if (const std::string damage = rules::rulesFileDamage(files, path); !damage.empty())
        result.error = "tlv: --set-rule: warning: the rules file " + files.hostName(path) +
                       " was damaged (" + damage + "): it is written whole\n";
    // This read must come before the write even though the rule is replaced: saved carries what
    // was found here to writeRules, which can then report kChangedElsewhere if another tlv has
    // written since.
    rules::readRules(files, path, record, saved);
    for (int w = 0; w < calendar::kRuleWords; ++w) record.setWord(w, rule.words[w]);
    if (const auto written = rules::writeRules(files, path, record, saved); written.error != 0) {
        const int error = written.error;
        const std::string& reason = written.reason;
        // When the path has no host name, the folder and file name are joined so that the message
        // still names a file.
        const std::string host = files.hostName(path).empty() ? (folder / rules::kFileName).string()
                                                              : files.hostName(path);
        result.status = error == rules::kChangedElsewhere ? exit_status::kChangedByAnother
                                                          : exit_status::kCannotWrite;
        // Appended, so a damage warning given earlier stays in front of the failure.
        result.error += "tlv: --set-rule: " +
                        (error == rules::kChangedElsewhere
                             ? host +
                                   " was changed by another tlv since it was read: nothing "
                                   "written; run it again"
                             : cannotWrite(host, reason)) +
                        "\n";
        return result;
    }
    result.out = localChangesLine(record, year) + "\n";
    return result;
}

}  // namespace shell
