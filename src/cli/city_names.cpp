#include "cli/city_names.h"

#include <vector>

#include "cli/city_aliases.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace cli {
namespace {

// Latin-1's letters with accents, each as its plain letters (index: code point - 0xC0).
constexpr const char* kPlain[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
    "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "SS",
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
    "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "Y",
};

// Latin Extended-A (U+0100-U+017F) as plain letters, in runs: each entry covers `count` code
// points from where the one before ended (Ā ā Ă ă Ą ą are six As, Č is C, Ł is L, Œ is OE).
struct PlainRun {
    int count;
    const char* plain;
};
constexpr PlainRun kExtendedA[] = {
    {6, "A"}, {8, "C"},  {4, "D"},  {10, "E"}, {8, "G"}, {4, "H"},  {10, "I"}, {2, "IJ"},
    {2, "J"}, {3, "K"},  {10, "L"}, {9, "N"},  {6, "O"}, {2, "OE"}, {6, "R"},  {8, "S"},
    {6, "T"}, {12, "U"}, {2, "W"},  {3, "Y"},  {6, "Z"}, {1, "S"},
};
static_assert([] {
    int total = 0;
    for (const PlainRun& run : kExtendedA) total += run.count;
    return total == 0x80;
}());

std::string plainOfExtended(char32_t c) {
    // Romanian's comma-below letters (Ș ș Ț ț), written so beside Extended-A's cedilla ones.
    if (c >= 0x218 && c <= 0x21B) return c < 0x21A ? "S" : "T";
    if (c < 0x100 || c > 0x17F) return "?";
    int at = 0x100;
    for (const PlainRun& run : kExtendedA) {
        if (c < static_cast<char32_t>(at + run.count)) return run.plain;
        at += run.count;
    }
    return "?";
}

// A folded name without the marks people leave out when they type it: apostrophes, blanks,
// hyphens, dots and commas ("ST JOHN'S" is STJOHNS, as "st johns" is).
std::string squeezed(const std::string& folded) {
    std::string out;
    for (const char c : folded)
        if (c != '\'' && c != ' ' && c != '-' && c != '.' && c != ',') out += c;
    return out;
}

// The city whose name is exactly the key, folded or squeezed; 0 for none.
int exactly(const rules::CityTable& table, const std::string& key) {
    for (int n = 1; n <= rules::kCities; ++n)
        if (foldedName(shownName(table.city(n))) == key) return n;
    const std::string bare = squeezed(key);
    for (int n = 1; n <= rules::kCities; ++n)
        if (!bare.empty() && squeezed(foldedName(shownName(table.city(n)))) == bare) return n;
    return 0;
}

}  // namespace

std::string shownName(const rules::CityRecord& city) {
    std::string name = platform::cp437::toUtf8(city.name());
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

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
        if (c >= 'a' && c <= 'z')
            plain = static_cast<char>(c - 'a' + 'A');
        else if (c < 0x80)
            plain = static_cast<char>(c);
        else if (c >= 0xC0 && c <= 0xFF)
            plain = kPlain[c - 0xC0];
        else if (c == 0x2018 || c == 0x2019 || c == 0x00B4 || c == 0x02BC)
            plain = "'";
        else
            plain = plainOfExtended(c);
        folded += plain;
        blank = false;
    }
    if (!folded.empty() && folded.back() == ' ') folded.pop_back();
    return folded;
}

CityFound findCity(const rules::CityTable& table, std::string_view wanted,
                   const std::vector<Alias>& aliases) {
    CityFound found;
    const std::string key = foldedName(wanted);
    if (key.empty()) {
        found.error = "no city named \"" + std::string(wanted) + "\" in the city file";
        return found;
    }
    // The city's own name first, then another name of it, then a unique start of a name.
    if ((found.number = exactly(table, key)) != 0) return found;
    for (const Alias& alias : aliases)
        if (squeezed(foldedName(alias.alias)) == squeezed(key) &&
            (found.number = exactly(table, foldedName(alias.city))) != 0)
            return found;
    std::vector<int> starts;
    const std::string bare = squeezed(key);
    for (int n = 1; n <= rules::kCities; ++n)
        if (squeezed(foldedName(shownName(table.city(n)))).starts_with(bare)) starts.push_back(n);
    if (starts.size() == 1) {
        found.number = starts[0];
        return found;
    }
    if (starts.empty()) {
        found.error = "no city named \"" + std::string(wanted) + "\" in the city file";
        return found;
    }
    found.error = "\"" + std::string(wanted) + "\" starts more than one city's name:";
    for (std::size_t i = 0; i < starts.size() && i < 8; ++i)
        found.error += (i ? ", " : " ") + shownName(table.city(starts[i]));
    if (starts.size() > 8) found.error += " ...";
    return found;
}

}  // namespace cli
