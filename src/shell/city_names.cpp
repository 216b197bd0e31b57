/*
 * Finds a city by typed name, whatever its case, accents or extra blanks. The wanted name and the
 * table's names, these first turned into UTF-8 with their padding cut, go through the same
 * folding, so they compare as plain capitals. A whole match wins at once; otherwise a beginning
 * counts only when a single city has it.
 */
#include "shell/city_names.h"

#include <vector>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace shell {
namespace {

// Latin-1's letters with accents, each as its plain letters (index: code point - 0xC0).
constexpr const char* kPlain[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "",  "O", "U", "U", "U", "U", "Y", "TH", "SS",
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "",  "O", "U", "U", "U", "U", "Y", "TH", "Y",
};

}  // namespace

std::string shownName(const calendar::CityRecord& city) {
    std::string name = platform::cp437::toUtf8(city.name());
    // For a name of blanks only the search gives npos, and npos + 1 wraps to 0, so the whole
    // string goes.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

// " São  Paulo " becomes "SAO PAULO": ã is 0xE3, entry 35 of the table, and a run of blanks leaves
// one.
std::string foldedName(std::string_view utf8) {
    std::string folded;
    bool blank = true;  // at the start, or after a blank: blanks are dropped
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = platform::utf8::next(utf8, at);
        std::string plain;
        if (c == ' ' || c == '\t' || c == 0xA0) {
            if (!blank) folded += ' ';
            blank = true;
            continue;
        }
        if (c >= 'a' && c <= 'z') plain = static_cast<char>(c - 'a' + 'A');
        else if (c < 0x80) plain = static_cast<char>(c);
        else if (c >= 0xC0 && c <= 0xFF) plain = kPlain[c - 0xC0];
        else if (c == 0x2018 || c == 0x2019 || c == 0x00B4 || c == 0x02BC) plain = "'";
        else plain = "?";
        folded += plain;
        blank = false;
    }
    if (!folded.empty() && folded.back() == ' ') folded.pop_back();
    return folded;
}

CityFound findCity(const rules::CityTable& table, std::string_view wanted) {
    CityFound found;
    const std::string key = foldedName(wanted);
    // An empty key would be the beginning of every name, so it is refused before the search.
    if (key.empty()) {
        found.error = "no city named \"" + std::string(wanted) + "\" in the city file";
        return found;
    }
    std::vector<int> starts;
    for (int n = 1; n <= rules::kCities; ++n) {
        const std::string name = foldedName(shownName(table.city(n)));
        if (name == key) {
            found.number = n;
            return found;
        }
        // Only noted here, since a later city may still match whole.
        if (name.starts_with(key)) starts.push_back(n);
    }
    if (starts.size() == 1) {
        found.number = starts[0];
        return found;
    }
    if (starts.empty()) {
        found.error = "no city named \"" + std::string(wanted) + "\" in the city file";
        return found;
    }
    found.error = "\"" + std::string(wanted) + "\" starts more than one city's name:";
    // Lists at most eight names, as shown rather than folded; dots stand for the others.
    for (std::size_t i = 0; i < starts.size() && i < 8; ++i)
        found.error += (i ? ", " : " ") + shownName(table.city(starts[i]));
    if (starts.size() > 8) found.error += " ...";
    return found;
}

}  // namespace shell
