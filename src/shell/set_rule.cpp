#include "shell/set_rule.h"

#include <cctype>

#include "platform/posix_files.h"
#include "rules/city_file.h"
#include "rules/posix_tz.h"
#include "rules/rules_file.h"
#include "shell/city_names.h"
#include "shell/exit_status.h"
#include "shell/option_folder.h"
#include "shell/text_views.h"

namespace shell {
namespace fs = std::filesystem;
namespace {

constexpr int kNotFound = 66;

RuleFound ruleOfRecord(const calendar::CityRecord& record, const std::string& name) {
    RuleFound found;
    if (!record.observes()) {
        found.status = kNoDaylightRule;
        found.error = name + " has no daylight-saving time";
        return found;
    }
    found.rule = record.daylightRule();
    return found;
}


}  // namespace

RuleFound ruleOfZone(const std::string& zone, const fs::path& zoneinfo) {
    RuleFound found;
    const fs::path relative(zone);
    std::error_code error;
    bool inside = !zone.empty() && relative.is_relative();
    for (const auto& part : relative) inside = inside && part != "..";
    if (!inside || !fs::is_regular_file(zoneinfo / relative, error)) {
        found.status = kNotFound;
        found.error = "no tz zone named " + zone;
        return found;
    }
    std::string why;
    const auto posix = rules::parsePosix(rules::readFooter(zoneinfo / relative), why);
    const auto record = posix ? rules::recordOf(*posix, why) : std::nullopt;
    if (!record) {
        found.status = kNoDaylightRule;
        found.error = "the rule of " + zone + " cannot be kept in localdst.db: " + why;
        return found;
    }
    return ruleOfRecord(*record, zone);
}

RuleSet setLocalRule(const platform::DriveMap& drives, const fs::path& folder,
                     const std::string& name, const fs::path& zoneinfo, int year) {
    RuleSet result;
    platform::PosixFiles files(drives, folder);
    RuleFound found = ruleOfZone(name, zoneinfo);
    if (found.status == kNotFound) {
        rules::CityTable table;
        const auto read = rules::readCityFile(files, folderFile(files, "cityzone.db"), table);
        const bool readable =
            read == rules::CityFileRead::kWhole || read == rules::CityFileRead::kShort;
        const CityFound city = readable ? findCity(table, name) : CityFound{};
        if (city.number != 0)
            found = ruleOfRecord(table.city(city.number), foldedName(name));
        else
            found.error = city.error.starts_with("no city")
                              ? "no tz zone or city named " + name
                              : city.error;
    }
    if (found.status != 0) {
        result.status = found.status;
        result.error = "tlv: --set-rule: " + found.error + "\n";
        return result;
    }
    rules::RulesRecord record = rules::RulesRecord::initial();
    rules::SavedFile saved;
    const std::string path = folderFile(files, rules::kFileName);
    rules::readRules(files, path, record, saved);  // the reserved bytes of a file there are kept
    for (int w = 0; w < calendar::kRuleWords; ++w) record.setWord(w, found.rule.words[w]);
    if (const int error = rules::writeRules(files, path, record, saved); error != 0) {
        const std::string reason = files.failureReason();  // before the next look resets it
        const std::string host = files.hostName(path).empty() ? (folder / rules::kFileName).string()
                                                              : files.hostName(path);
        result.status = error == rules::kChangedElsewhere ? exit_status::kChangedByAnother
                                                          : exit_status::kCannotWrite;
        result.error = "tlv: --set-rule: " +
                       (error == rules::kChangedElsewhere
                            ? host + " was changed by another tlv since it was read: nothing "
                                     "written; run it again"
                            : cannotWrite(host, reason)) +
                       "\n";
        return result;
    }
    result.out = localChangesLine(record, year) + "\n";
    return result;
}

}  // namespace shell
