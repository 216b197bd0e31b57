/*
 * Builds the text of --world and --changes from the city file and the rules file of one folder,
 * and judges moments typed on the command line. worldView and changesView read the city table
 * first: a file that is missing or unreadable ends the view with a status and an error alone,
 * while a lesser fault adds a warning and the lines still come. City lines and the LOCAL line
 * share changesLine, so they have one format. parseMoment looks at the text alone; skippedTime
 * needs the home city's rule to tell whether such a moment exists. Nothing is kept between calls.
 */
#include "cli/text_views.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>

#include "calendar/daylight_saving.h"
#include "cli/city_names.h"
#include "cli/exit_status.h"
#include "cli/rule_words.h"
#include "clocks/world_slots.h"
#include "platform/cp437.h"
#include "platform/posix/posix_files.h"
#include "rules/city_file.h"
#include "rules/rules_file.h"

namespace cli {
namespace {

using calendar::DayNumber;

// The years the calendar keeps right.
constexpr int kFirstYear = calendar::kFirstRightYear, kLastYear = calendar::kLastRightYear;

std::string trimmed(std::string s) {
    // For a string that is empty or all blanks the search gives npos, and npos + 1 wraps to 0, so
    // everything is erased. "NEW YORK  " has its last letter at 7 and is cut from 8 on. Leading
    // blanks stay.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The error of a city file that is missing or cannot be read: without it there is nothing to
// print, and printing the zeros the screen would show would tell a script nothing is wrong.
bool cityFileMissing(rules::CityFileRead read, const char* option,
                     const std::filesystem::path& folder, TextView& view,
                     const std::string& reason) {
    // Any other result leaves the view untouched, so the caller can go on with the table and ask
    // cityFileWarning for its notice.
    if (read != rules::CityFileRead::kMissing && read != rules::CityFileRead::kUnreadable)
        return false;
    const std::string path = (folder / rules::kCityFile).string();
    view.status = exit_status::kNotFound;
    view.error =
        std::string("tlv: ") + option + ": " +
        (read == rules::CityFileRead::kMissing ? "there is no city file " + path
                                               : "the city file " + path + " cannot be read" +
                                                     (reason.empty() ? "" : ": " + reason)) +
        "\n";
    // The error stands alone: a caller never gets half a view beside it.
    view.warnings.clear();
    view.out.clear();
    return true;
}

std::string cityFileWarning(rules::CityFileRead read) {
    // The notice follows the colon directly, so a blank between them has to come from the notice
    // itself; that is why only its right end is trimmed.
    const std::string notice = trimmed(std::string(rules::cityFileNotice(read)));
    return notice.empty() ? "" : "tlv: warning:" + notice + "\n";
}

// A moment to the nearest minute.
std::string clockText(DayNumber moment) {
    // The half minute is added before the split into date and time, so a carry reaches the date
    // too: 23:59:40 prints as 00:00 of the next day. Without it a moment a hair under 02:00 would
    // print as 01:59, since the seconds are dropped.
    const auto t = calendar::dateOf(moment + calendar::kHalfMinute);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.date.year, t.date.month,
                  t.date.day, t.time.hours, t.time.minutes);
    return text;
}

std::string padded(std::string name) {
    // The max keeps resize from cutting a name longer than the column. "LOCAL" gets 16 blanks, and
    // a name of 21 bytes or more gets none.
    name.resize(std::max<std::size_t>(name.size(), 21), ' ');
    return name;
}

// One line of --changes: the two moments in the order they fall in the year.
std::string changesLine(const std::string& name, const rules::CityRecord& record, int year,
                        bool withUtc) {
    if (!record.observes()) return padded(name) + "does not observe daylight-saving time";
    const auto moments = calendar::changeMoments(record, year);
    if (calendar::noDaylightTime(moments))
        return padded(name) + "no daylight-saving time in " + std::to_string(year);
    // Local standard time is UTC plus this offset, so UTC is found by subtracting it; west of
    // Greenwich it is negative and the UTC moment comes out later.
    const DayNumber offset = calendar::offsetAsDayNumber(record.offset());
    auto part = [&](const char* what, DayNumber local, DayNumber utc) {
        std::string text = std::string(what) + " from " + clockText(local);
        if (withUtc) text += " (UTC " + clockText(utc) + ")";
        return text;
    };
    // The clock still shows standard time when daylight time begins, so the offset alone is taken
    // off: at +1.00, 02:00 local is 01:00 UTC.
    const std::string toDaylight = part("daylight", moments.begin, moments.begin - offset);
    // The end is given in daylight time, an hour ahead of standard, so that hour comes off as
    // well: at +1.00, 03:00 local is 01:00 UTC.
    const std::string back =
        part("standard", moments.end, moments.end - offset - calendar::kOneHour);
    // South of the equator the change back comes first in the year.
    return padded(name) +
           (moments.begin < moments.end ? toDaylight + ", " + back : back + ", " + toDaylight);
}

}  // namespace

// The directory is asked for the same drive whose letter starts the path, because DOS keeps a
// current directory for each drive.
std::string folderFile(platform::Files& files, std::string_view name) {
    const char drive = files.currentDrive();
    return platform::joinPath(std::string(1, drive) + ":\\" + files.currentDirectory(drive), name);
}

// Dresses the local rule as a city record so that changesLine can print it. The record has no
// offset of its own, hence the 0 and no UTC moments; the 'Y' gets it past the observes() test, and
// a rule without daylight time is still told by its two moments.
std::string localChangesLine(const rules::RulesRecord& record, int year) {
    rules::CityRecord rule;
    for (int w = 0; w < calendar::kRuleWords; ++w) rule.setRule(w, record.word(w));
    rule.setOffset(0);
    rule.setObserve('Y');
    return changesLine("LOCAL", rule, year, false);
}

std::optional<platform::ClockTime> parseMoment(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    char tail = 0;
    // The length is tested first, so the positions read below exist. Exactly five conversions
    // means that %c found nothing after the minutes. The separators are tested by position because
    // a blank in the format also matches no blank at all.
    if (text.size() != 16 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d%c", &year, &month, &day, &hour, &minute,
                    &tail) != 5 ||
        text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':')
        return std::nullopt;
    // sscanf takes signs and leading blanks as part of a number: "2026-12-25 +5:00" has 16
    // characters and converts five fields, and only the '+' at position 11 gives it away.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15})
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // ok() refuses days the month lacks, such as 30 February, and knows leap years. The hour 24 is
    // refused, so midnight has to be typed as 00:00 of the day it begins.
    if (year < kFirstYear || year > kLastYear || !date.ok() || hour > 23 || minute > 59)
        return std::nullopt;
    platform::ClockTime moment;
    moment.year = year, moment.month = month, moment.day = day;
    moment.hour = hour, moment.minute = minute, moment.second = 30;
    return moment;
}

std::optional<std::string> skippedTime(const platform::DriveMap& drives,
                                       const std::filesystem::path& folder,
                                       const platform::ClockTime& local) {
    platform::PosixFiles files(drives, folder);
    rules::CityTable table;
    const auto read = rules::readCityFile(files, folderFile(files, rules::kCityFile), table);
    if (read != rules::CityFileRead::kWhole && read != rules::CityFileRead::kShort)
        return std::nullopt;  // --world itself says what is wrong with the file
    // Slot 1 of the world clock holds the home city. A number outside the table gives no city to
    // ask, so no time is called skipped.
    const int home = table.slot(1);
    if (home < 1 || home > rules::kCities) return std::nullopt;
    const rules::CityRecord city = table.city(home);
    if (!city.observes()) return std::nullopt;
    // The seconds of `local` are left out, which keeps this a whole minute for the comparison
    // below.
    const DayNumber moment =
        calendar::dayNumberOf(local.year, local.month, local.day, local.hour, local.minute);
    const auto changes = calendar::changeMoments(city, local.year);
    // A rule of two equal moments ("never") skips no hour.
    if (calendar::noDaylightTime(changes)) return std::nullopt;
    const DayNumber begin = changes.begin;
    // In whole minutes: the day numbers of 01:00 and of one hour are each rounded to six
    // places, so begin + one hour can lie a millionth past 02:00 itself, which exists.
    const auto minutes = [](DayNumber n) {
        // Multiplying before the division keeps the part of the day: half a day becomes 720
        // minutes.
        return calendar::roundedDivide(n * 24 * 60, calendar::kOneDay);
    };
    // The skipped hour includes its start but not its end: with a change at 02:00, 02:00 to 02:59
    // are refused and 03:00 is a time the clock shows.
    if (minutes(moment) < minutes(begin) || minutes(moment) >= minutes(begin) + 60)
        return std::nullopt;
    char asTyped[24];
    std::snprintf(asTyped, sizeof asTyped, "%04d-%02d-%02d %02d:%02d", local.year, local.month,
                  local.day, local.hour, local.minute);
    // clockText puts eleven characters, the date and a blank, before the time, so substr(11)
    // leaves "HH:MM".
    const std::string from = clockText(begin).substr(11),
                      to = clockText(begin + calendar::kOneHour).substr(11);
    return std::string(asTyped) + " does not exist in " +
           trimmed(platform::cp437::toUtf8(city.name())) + ": its clocks go from " + from + " to " +
           to;
}

TextView worldView(const platform::DriveMap& drives, const std::filesystem::path& folder,
                   const platform::ClockTime& home, platform::Clock& clock) {
    TextView view;
    platform::PosixFiles files(drives, folder);
    rules::CityTable table;
    std::string reason;
    const rules::CityFileRead read =
        rules::readCityFile(files, folderFile(files, rules::kCityFile), table, &reason);
    if (cityFileMissing(read, "--world", folder, view, reason)) return view;
    view.warnings = cityFileWarning(read);
    // The world clock's own working-out at the given moment: the same numbers as on the screen
    // by construction.
    clocks::WorldSlots slots;
    // The slots take their cities from the table first; setHome then works out their times, and
    // text() is read only after both.
    slots.reset(table);
    platform::ClockTime reading = home;
    reading.hundredths = 0;  // the screen's time lines are to the minute
    // The daylight question gets `home` as it was handed in, not the copy with its hundredths
    // cleared, since it is asked of the clock that reading may come from.
    slots.setHome(table, clocks::WorldSlots::localTimeOf(reading),
                  clocks::WorldSlots::homeDaylight(table, home, clock));
    for (int slot = 1; slot <= clocks::WorldSlots::kSlots; ++slot) {
        const auto text = slots.text(slot);
        view.out += trimmed(platform::cp437::toUtf8(text.name + " " + text.line)) + "\n";
    }
    return view;
}

TextView changesView(const platform::DriveMap& drives, const std::filesystem::path& folder,
                     int year, const std::vector<std::string>& names) {
    TextView view;
    // Tested before any file is opened, so a bad year has its own status even in a folder without
    // a city file.
    if (year < kFirstYear || year > kLastYear) {
        view.status = exit_status::kBadYear;
        view.error = "tlv: --changes: the year " + std::to_string(year) +
                     " is outside the calendar's 1901-2099\n";
        return view;
    }
    platform::PosixFiles files(drives, folder);
    rules::CityTable table;
    std::string reason;
    const rules::CityFileRead cities =
        rules::readCityFile(files, folderFile(files, rules::kCityFile), table, &reason);
    if (cityFileMissing(cities, "--changes", folder, view, reason)) return view;
    view.warnings = cityFileWarning(cities);
    std::vector<int> chosen;
    for (std::size_t first = 0; first < names.size();) {
        // The most words from here that name one city, as --set-rule reads its words
        // ("new york"); a single word as it is.
        CityFound found;
        // Starts with all the words left and drops one from the end until a city fits. For new,
        // york, london it tries "new york london", then finds "new york", takes two words and goes
        // on at london.
        std::size_t words = names.size() - first;
        for (; words > 1; --words) {
            std::string joined = names[first];
            for (std::size_t i = first + 1; i < first + words; ++i) joined += " " + names[i];
            if ((found = findCity(table, joined)).number != 0) break;
        }
        // The loop breaks only with two words or more, so one word here means that no longer name
        // fitted. An error then speaks of this single word, not of a joined name.
        if (words == 1) found = findCity(table, names[first]);
        first += words;
        // One unknown name ends the whole view: no line is printed for the cities found before it.
        if (found.number == 0) {
            view.status = exit_status::kNotFound;
            view.error = "tlv: --changes: " + found.error + "\n";
            view.warnings.clear();
            return view;
        }
        // A city named twice (as "london London") is printed once.
        if (std::find(chosen.begin(), chosen.end(), found.number) == chosen.end())
            chosen.push_back(found.number);
    }
    // Slots keep their own order, and one whose number is no city of the table is passed over. The
    // once-only test above is for typed names alone.
    if (names.empty())
        for (int slot = 1; slot <= rules::kSlots; ++slot)
            if (const int n = table.slot(slot); n >= 1 && n <= rules::kCities) chosen.push_back(n);

    // Starts as the default rule, which is what the LOCAL line shows when the rules file cannot be
    // opened.
    rules::RulesRecord local = rules::RulesRecord::initial();
    const int read = rules::readRules(files, folderFile(files, rules::kFileName), local);
    // Damage is looked for only in a file that opened. Both warnings are added to the text, since
    // the city file may have left one already, and neither changes the status.
    if (read == rules::kCannotOpen)
        view.warnings += "tlv: warning: no rules file " + std::string(rules::kFileName) + ": " +
                         defaultRuleNamed(year) + " governs; " + kChoosingARule + "\n";
    else if (const std::string damage =
                 rules::rulesFileDamage(files, folderFile(files, rules::kFileName));
             !damage.empty())
        view.warnings += "tlv: warning: the rules file " + std::string(rules::kFileName) +
                         " is damaged (" + damage + "): its rule is shown as it stands\n";
    view.out += localChangesLine(local, year) +
                (read == rules::kCannotOpen ? " (the default rule: no localdst.db)" : "") + "\n";
    for (int n : chosen) {
        const auto city = table.city(n);
        view.out +=
            changesLine(trimmed(platform::cp437::toUtf8(city.name())), city, year, true) + "\n";
    }
    return view;
}

}  // namespace cli
