// The exit statuses of the command line (the text options --set-rule, --update-cities,
// --cities, --world, --changes, and --home), in one table, as the README, the manual page and
// --help give it; every option takes its status from here. A DOS error never becomes an exit
// status of these: its meaning goes into the message, in words. (The menu program itself ends
// with the DOS error of a missing companion file, as TLV always has.)
#pragma once

namespace cli::exit_status {

constexpr int kDone = 0;
constexpr int kError = 1;              // a home folder that cannot be made, nor named
constexpr int kNoFolder = 3;           // the folder is missing, no folder, or on no DOS drive
constexpr int kUsage = 64;             // an option tlv does not have
constexpr int kBadValue = 65;          // a moment, a rule the file cannot hold
constexpr int kNotFound = 66;          // a city or zone not found, no city file to read
constexpr int kBadYear = 67;           // a year outside 1901-2099
constexpr int kCannotWrite = 73;       // the file cannot be written: the message says why
constexpr int kChangedByAnother = 75;  // another tlv changed the same record since the read

}  // namespace cli::exit_status
