// A home folder of the user's own for `tlv --home`: the companion files the program must find
// where it runs, made from the installed data the first time.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/home_cities.h"
#include "platform/platform.h"
#include "rules/city_file.h"

namespace cli {

// $XDG_DATA_HOME/tolvane, else ~/.local/share/tolvane; nothing when neither is known.
std::optional<std::filesystem::path> defaultHomeFolder(const platform::Environment& environment);

// The installed data (share/tolvane) that belongs to the program at this path: beside its
// bin folder when installed, or in the build tree it was built in.
std::optional<std::filesystem::path> dataFolderOf(const std::filesystem::path& program);

struct HomeFolderMade {
    std::string error;  // empty when the folder is ready
    bool cityFileMade = false;
    int homeCity = 0;  // the city put in slot 1 of a city file made now (0: the shipped one)
    // Files of a folder --home made that are not as it makes them (empty, the wrong size),
    // each in a few words naming it; they are left as they are.
    std::vector<std::string> damaged;
    std::vector<std::string> notices;  // how the city file was made, for standard error
};

// The cities of a city file about to be made (with their zone list), or nothing when there
// are none to be had.
using HomeCitiesMaker = std::function<std::optional<HomeCities>()>;

// Picks the home city for a city file about to be made (its cities, and the file that names
// their zones): a city number, or 0 to keep the one it has.
using HomeCityChooser =
    std::function<int(const rules::CityTable& cities, const std::filesystem::path& zonesFile)>;

// Makes what the folder lacks, and never writes over what it has (but for the stand-ins that
// earlier versions put there for ZONE-FIX and PREVIEW.BAT, replaced by the real ones): the
// companion files from the data folder, tlv.exe as a symbolic link to the program, and a city
// file of the maker's cities (the installed file without one) whose home city (slot 1) is the
// chooser's, with its zone list (cityzone.zones) and a copy of it as made (cityzone.made).
HomeFolderMade prepareHomeFolder(const std::filesystem::path& folder,
                                 const std::filesystem::path& data,
                                 const std::filesystem::path& program,
                                 const HomeCityChooser& chooseHomeCity,
                                 const HomeCitiesMaker& makeCities = {});

}  // namespace cli
