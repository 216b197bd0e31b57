#include "rules/city_file.h"

#include <algorithm>
#include <span>

namespace rules {
namespace {
std::size_t recordAt(int n) {
    return 42 + calendar::CityRecord::kSize * static_cast<std::size_t>(n - 1);
}
}  // namespace

calendar::CityRecord CityTable::city(int n) const {
    calendar::CityRecord record;
    std::copy_n(bytes.begin() + recordAt(n), calendar::CityRecord::kSize, record.bytes.begin());
    return record;
}

void CityTable::setCity(int n, const calendar::CityRecord& record) {
    std::copy(record.bytes.begin(), record.bytes.end(), bytes.begin() + recordAt(n));
}

int CityTable::findByInitial(std::uint8_t letter, int from) const {
    auto initial = [this](int n) { return city(n).bytes[calendar::CityRecord::kNameAt]; };
    int start = 1;
    if (from >= 1 && from <= kCities) start = initial(from) == letter ? from + 1 : from;
    for (int n = start; n <= kCities; ++n)
        if (initial(n) == letter) return n;
    for (int n = 1; n < start && n <= kCities; ++n)
        if (initial(n) == letter) return n;
    return 0;
}

CityFileRead readCityFile(platform::Files& files, std::string_view path, CityTable& table) {
    const platform::ReadResult read = files.read(path, kCityFileSize);
    if (read.error == platform::dos_error::kFileNotFound ||
        read.error == platform::dos_error::kPathNotFound)
        return CityFileRead::kMissing;
    if (read.error != platform::dos_error::kNone) return CityFileRead::kUnreadable;
    table.bytes.fill(0);
    std::copy(read.bytes.begin(), read.bytes.end(), table.bytes.begin());
    return read.bytes.size() == kCityFileSize ? CityFileRead::kWhole : CityFileRead::kShort;
}

int writeCityFile(platform::Files& files, std::string_view path, const CityTable& table) {
    return files.replace(path, std::span<const std::uint8_t>(table.bytes.data(), kCityFileSize));
}

CityFileRead CityFileCopy::load(platform::Files& files, std::string_view path) {
    const CityFileRead read = readCityFile(files, path, table);
    if (read == CityFileRead::kWhole || read == CityFileRead::kShort) fromFile_ = true;
    return read;
}

int CityFileCopy::save(platform::Files& files, std::string_view path) const {
    // A file that is missing loses nothing; one that is there is not written over with cities
    // that are not its own: never read in this run, or unreadable now (another program may
    // have rewritten it since), whatever an earlier visit read. Looked at on every save.
    const int there = files.probe(path);
    const bool missing = there == platform::dos_error::kFileNotFound ||
                         there == platform::dos_error::kPathNotFound;
    if (!missing && (!fromFile_ || there != platform::dos_error::kNone)) return kNotRead;
    return writeCityFile(files, path, table);
}

std::string_view cityFileNotice(CityFileRead read) {
    switch (read) {
        case CityFileRead::kWhole:
            return "";
        case CityFileRead::kShort:
            return " The city file was incomplete: the cities it lacks are empty";
        case CityFileRead::kMissing:
            return " The city file is missing: the cities shown are those held before";
        case CityFileRead::kUnreadable:
            break;
    }
    return " The city file could not be read: the cities shown are those held before";
}

std::string_view citySaveFailure(int error) {
    if (error == 0) return {};
    if (error == CityFileCopy::kNotRead)
        return " Not saved: the city file could not be read. Leave with [Esc], then try again";
    return " The cities could not be saved (disk full or read-only?) [F7] retry, [Esc] leave";
}

}  // namespace rules
