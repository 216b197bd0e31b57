// The text of tlv --help.
#pragma once

#include <string_view>

namespace cli {

// The short synopsis, beside the full help in kUsage. Both are compile-time constants that view
// string literals, so they need no setup and stay valid for the whole run. The four pieces here
// are joined by the compiler with nothing between them: each needs its own "\n", or two forms of
// the command would run together on one line. The last piece ends with a newline too, so a printer
// need add none. The forms are written out again at the head of kUsage, with nothing to tie the
// two lists together, so an option added or renamed has to be changed in both.
constexpr std::string_view kUsageLine =
    "Usage: tlv [--home [DIR]] [CHOICE]\n"
    "       tlv [--home DIR] --world [--at MOMENT] | --changes [YEAR] [CITY...] | --cities\n"
    "       tlv [--home DIR] --set-rule ZONE|CITY|TZ | --update-cities\n"
    "       tlv --help (-h) | tlv --version (-V)\n";

// A raw string: quotes, backslashes and line breaks are printed as they stand here, so an indent
// added to suit the code would show in the help. The text starts right after the opening
// parenthesis, which avoids an empty first line. A closing parenthesis directly followed by a
// double quote would end the literal early, so no sentence may contain that pair. The city counts,
// the years 1901-2099 and the exit statuses are plain text, not built from the constants the code
// uses: a change to one of those, such as the status for a bad year, has to be made here by hand.
constexpr std::string_view kUsage = R"(Usage: tlv [CHOICE]
       tlv --home [DIR] [CHOICE]
       tlv [--home DIR] --world [--at "YYYY-MM-DD HH:MM"]
       tlv [--home DIR] --changes [YEAR] [CITY...]
       tlv [--home DIR] --cities
       tlv [--home DIR] --set-rule ZONE|CITY|TZ
       tlv [--home DIR] --update-cities
       tlv --help (-h) | --version (-V)

Options may come in any order, a value after = or as the next word
(--home=DIR, --at=MOMENT, --set-rule=ZONE); -- ends them, and the words after
it are only words (tlv --changes -- -odd-name). A line with an option tlv does
not have, or a word too many, is refused (64) before anything is made.

Tolvane keeps the local daylight-saving rule, a file of 250 world cities, a
world clock of 21 cities and the computer's time of day. Run it from the
directory it is installed in; it needs zone-fix.com, tlv.exe, daykeep.com,
preview.bat and cityzone.db there.

After installing the package, start it with:  tlv --home
--home [DIR] runs the program in DIR, by default $XDG_DATA_HOME/tolvane (that
is ~/.local/share/tolvane). The word after --home is DIR unless it is an
option or a one-character menu choice (tlv --home 6 opens the world clock;
write ./6 for a folder named 6). The first time, the folder is made from the
installed data (share/tolvane): ZONE-FIX, PREVIEW.BAT, the DAYKEEP stand-in,
tlv.exe as a link to this program, and a city file whose home city is the city
of your time zone (TZ, else /etc/localtime or /etc/timezone), or one that
keeps its time. What the folder holds is never written over (but for stand-ins
of ZONE-FIX and PREVIEW.BAT from earlier versions). A folder on no DOS drive
(TLV_DRIVE_C set elsewhere), or one whose DOS path is longer than the 61
characters DOS holds, gets the first free drive letter from C: on.

--world prints the world clock's 21 cities as the screen shows them, one line
each: the name, the sun mark of daylight time, the time line; now, or with
--at at that local time of the home city (a time its clock skips is refused,
65; one it shows twice, after the change back, means its first pass).
  Example: tlv --world --at "2026-12-25 15:00"
--changes prints the changes to daylight time and back in YEAR (this year) for
the local rule (LOCAL) and each CITY named (case, accents, apostrophes and
blanks do not matter, and a unique start will do; none: the world clock's
cities), local clock times and UTC.
  Example: tlv --changes 2027 london sydney
Both only read the files of the working directory (or of --home DIR: then
nothing is made there), need no terminal, warn on standard error about a
damaged file (the city file or localdst.db) and fail (66) when the city file
cannot be read. A working directory without a city file is no home: the text
options (these and the three below) then work in your own home folder, if
tlv --home has made it, and say so once; otherwise they fail (66) with the
hint of --home DIR, and nothing is written there.

--set-rule writes localdst.db with the current daylight-saving rule of a tz
zone (Europe/Warsaw, from the tz database: TZDIR, else the system's), of a POSIX
TZ string (CET-1CEST,M3.5.0,M10.5.0/3) or of a city of the city file, keeping
the file's other bytes, and prints its LOCAL line. A zone or city without
daylight time gets the rule that says so ("no daylight-saving time"); a rule the
file cannot hold is refused (65) with the reason, an unknown name too (66);
nothing is written then. A zone's rule is held up against its tz data for the
coming 12 months: one that holds only from a date or misses some dates is
written with a line saying so, one wrong for more than half the year refused.
A new --home folder starts with the rule of your zone where it has one (else a
line names the default rule that then governs).

--cities lists the city file's cities, one a line: the name, its tz zone and
its offset (and "daylight time" where it keeps it). Names may be typed as
people write them: without apostrophes or blanks (st johns, abudhabi), with any
accents (Chișinău), or by another name (Delhi, Kiev, Saint Petersburg); the
words after --changes are read as one name where they make one (new york).

--update-cities gives every city whose record is still as its home was made
(cityzone.made) the offset and rule its zone has in the tz database today (run
it after a tzdata update), matching cities by name; it prints what changed for
each city, names the cities of the list that could now be added, and names on
standard error those you changed yourself, which it leaves alone.

CHOICE (its first character) is carried out before the menu is shown:
  1, I   install the software           5, R   change the daylight-saving rules
  4, C   calibrate the system time      6, W   the world clock
  7, E   edit the cities database       X      leave (in the menu)

Keys: F1 F4 F5 F6 F7 pick a menu choice; Escape leaves a screen, F7 saves and
leaves; Page Up / Page Down (or + and -) step a value; Enter, Tab, the arrows,
Home and End move between fields; Ins, Del, Backspace, Ctrl-Home, Ctrl-End and
Alt-R edit a field.

Environment:
  VGA=BW          draw every screen bright white on black
  NO_COLOR        draw without colour
  ESCDELAY        milliseconds to wait after ESC for the rest of a key (25)
  TLV_DRIVE_<L>   the host folder of DOS drive L: (C: is / unless set)

Files (in the home directory): localdst.db (the rules), cityzone.db (the
cities).

Exit status: 0 normal end; 2 or 3 a companion file or its path is missing; 5 a
companion is no file that can be read (a directory, a FIFO, no right to read
it); 29 a companion is a symbolic link that leads round in a loop; 1 an error
(not a terminal, an unknown TERM, a home folder that cannot be made); 64 an
option tlv does not have; 65 a --at that is no moment of 1901-2099, or a rule
--set-rule cannot take; 66 a city --changes or --set-rule does not find, or no
city file to read; 67 a year outside 1901-2099; 73 a file --set-rule or
--update-cities cannot write (the line says why); 75 another tlv changed the
same record since they read it (run it again); 3 for these options, their
folder is missing or lies on no DOS drive; 128 + N ended by signal N.
)";

}  // namespace cli
