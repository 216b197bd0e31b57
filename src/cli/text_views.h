// tlv --world and tlv --changes: the world clock and the daylight-saving change dates as text,
// for scripts and status lines. They read the files of the home folder with the screens' own
// readers and calendar, write no file and never touch a terminal.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/drive_map.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "rules/rules_file.h"

namespace cli {

struct TextView {
    int status = 0;
    std::string out;       // standard output: one line an item
    std::string warnings;  // standard error: damaged or missing files, as the screens go on
    std::string error;     // standard error, with a status: what was wrong
};

// A moment "YYYY-MM-DD HH:MM" (seconds 30, as the world clock takes the clock); none for text
// that is not one or a date outside 1901-2099.
std::optional<platform::ClockTime> parseMoment(const std::string& text);

// Why a local time of the home city is no moment: the hour its clock skips at the change to
// daylight time ("2026-03-08 02:30 does not exist in NEW YORK: its clocks go from 02:00 to
// 03:00"); nothing for a time that exists (one shown twice means its first pass).
std::optional<std::string> skippedTime(const platform::DriveMap& drives,
                                       const std::filesystem::path& folder,
                                       const platform::ClockTime& local);

// The 21 slots of the world clock, as its screen shows them with the home city's local time at
// `home`: the name field (name and daylight mark) and the time line, in UTF-8. `home` is a
// reading of `clock` (its daylight flag tells the two passes of a repeated hour apart, where
// the clock's zone keeps the home city's clock) or a moment typed in (the first pass).
TextView worldView(const platform::DriveMap& drives, const std::filesystem::path& folder,
                   const platform::ClockTime& home, platform::Clock& clock);

// A file of the folder the files work in (their working directory), as a DOS path.
std::string folderFile(platform::Files& files, std::string_view name);

// The --changes line of a rules record's rule in the year ("LOCAL  daylight from ...").
std::string localChangesLine(const rules::RulesRecord& record, int year);

// The change to daylight time and back in the year: for the local rule (localdst.db) and for
// each named city (none named: the world clock's slots).
TextView changesView(const platform::DriveMap& drives, const std::filesystem::path& folder,
                     int year, const std::vector<std::string>& cities);

}  // namespace cli
