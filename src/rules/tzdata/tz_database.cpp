/*
 * Reads zones of the host's tz database into ZoneData, and works out which zone the user's clock
 * runs on. Paths become parsed zones in readZoneFile; readZone puts a check of the name before it,
 * while userZoneOf and localtimeZone call it on the sources they try. A failed read gives nothing
 * and a reason, and the search goes on or ends in UTC, so userZoneOf returns a zone with its clock
 * set in every case.
 */
#include "rules/tzdata/tz_database.h"

#include <sstream>

#include "platform/posix/host_file.h"

namespace rules {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kZoneinfoFolder = "zoneinfo/";
const std::string kUtcName = "Etc/UTC";

// "/usr/share/zoneinfo/Asia/Tokyo" gives "Asia/Tokyo"; a path outside a zoneinfo folder none.
std::string zoneNameOf(const std::string& path) {
    // The last "zoneinfo/" in the path counts, and it may follow anything, so a relative link such
    // as "../usr/share/zoneinfo/Asia/Tokyo" gives its name too.
    const auto at = path.rfind(kZoneinfoFolder);
    return at == std::string::npos ? "" : path.substr(at + kZoneinfoFolder.size());
}

UserZone utc(const std::string& notice) {
    UserZone zone;
    zone.name = kUtcName;
    zone.clock.emplace(PosixZone{});
    zone.shown = "UTC";
    zone.notice = notice;
    return zone;
}

// The zone /etc/localtime holds: the zone file it links to, or a copy of one, named by
// /etc/timezone when that names a zone.
UserZone localtimeZone(const fs::path& zoneinfo, const platform::ZoneFiles& files) {
    std::string why;
    const auto data = readZoneFile(files.localtime, why);
    if (!data) return utc("tlv: " + why + "; the zone is taken as UTC, as the C library takes it");
    UserZone zone;
    // The clock comes from the bytes of the localtime file; the name looked for below only labels
    // it.
    zone.clock = data->clock();
    std::error_code error;
    const fs::path target = fs::read_symlink(files.localtime, error);
    // read_symlink fails when the file is a plain copy. The name then stays empty and the timezone
    // file is asked.
    if (!error) zone.name = zoneNameOf(target.string());
    if (zone.name.empty()) {
        std::istringstream named(platform::readTextTable(files.timezone));
        std::string name;
        std::getline(named, name);
        std::string unused;
        if (isZoneName(name) && readZone(zoneinfo, name, unused)) zone.name = name;
    }
    zone.shown = zone.name.empty() ? files.localtime.string() : zone.name;
    return zone;
}

}  // namespace

std::optional<ZoneData> readZoneFile(const fs::path& file, std::string& why) {
    const platform::FileBytes read = platform::readBounded(file, kLargestTzFile);
    const std::string named = file.string() + ": ";
    switch (read.status) {
        case platform::BoundedRead::kRead:
            break;
        case platform::BoundedRead::kMissing:
            why = named + "no such file";
            return std::nullopt;
        case platform::BoundedRead::kNotARegularFile:
            why = named + "not a file";
            return std::nullopt;
        case platform::BoundedRead::kTooLarge:
            why = named + "larger than any zone file";
            return std::nullopt;
        case platform::BoundedRead::kUnreadable:
            why = named + read.error;
            return std::nullopt;
    }
    // The parser's reason does not know the path, so it is put in front here.
    auto file_ = parseTzFile(read.bytes, why);
    if (!file_) {
        why = named + why;
        return std::nullopt;
    }
    ZoneData data{std::move(*file_), std::nullopt, ""};
    // A footer that cannot be read does not fail the file: its listed transitions still serve, and
    // ruleWhy keeps the reason.
    if (!data.file.footer.empty()) {
        data.rule = parsePosix(data.file.footer, data.ruleWhy);
        if (!data.rule) data.ruleWhy = named + data.ruleWhy;
    } else {
        data.ruleWhy = named + "no rule for the years after its listed changes";
    }
    return data;
}

DefaultChanges defaultChanges(const fs::path& zoneinfo) {
    std::string why;
    const auto data = readZoneFile(zoneinfo / "posixrules", why);
    // Both changes are needed, so a posixrules file whose footer has no daylight time falls
    // through to the United States' changes.
    if (data && data->rule && data->rule->toDaylight && data->rule->toStandard)
        return {*data->rule->toDaylight, *data->rule->toStandard};
    return unitedStatesChanges();
}

bool isZoneName(const std::string& name) {
    const fs::path relative(name);
    bool inside = !name.empty() && relative.is_relative();
    // Only a whole part ".." is refused: "a/../b" is, "a..b" is not. Absolute names are refused
    // above because path's "/" operator would drop the folder in front of them.
    for (const auto& part : relative) inside = inside && part != "..";
    return inside;
}

std::optional<ZoneData> readZone(const fs::path& zoneinfo, const std::string& name,
                                 std::string& why) {
    if (!isZoneName(name)) {
        why = "no tz zone named " + shownText(name);
        return std::nullopt;
    }
    return readZoneFile(zoneinfo / name, why);
}

UserZone userZoneOf(const std::optional<std::string>& tz, const fs::path& zoneinfo,
                    const platform::ZoneFiles& files) {
    if (!tz) return localtimeZone(zoneinfo, files);
    if (tz->empty()) return utc("");
    const std::string value = (*tz)[0] == ':' ? tz->substr(1) : *tz;
    if (value.empty()) return utc("");
    const fs::path file = fs::path(value).is_absolute() ? fs::path(value) : zoneinfo / value;
    std::string fileWhy, posixWhy;
    // The file is tried before the POSIX reading, and the order matters: "EST5EDT" can be both a
    // zone file and a TZ string, and the file wins.
    if (const auto data = readZoneFile(file, fileWhy)) {
        UserZone zone;
        zone.clock = data->clock();
        zone.name = fs::path(value).is_absolute() ? zoneNameOf(value) : value;
        zone.shown = shownText(value);
        return zone;
    }
    // The name stays empty here, since a rule is no zone of the database. The default changes
    // serve a value with daylight time but no rule of its own.
    if (const auto posix = parsePosix(value, posixWhy, defaultChanges(zoneinfo))) {
        UserZone zone;
        zone.clock.emplace(*posix);
        zone.shown = shownText(value);
        return zone;
    }
    return utc("tlv: TZ=" + shownText(*tz) + " is neither a zone of " + zoneinfo.string() +
               " nor a POSIX rule; the zone is taken as UTC, as the C library takes it");
}

}  // namespace rules
