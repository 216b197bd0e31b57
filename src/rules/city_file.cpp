/*
 * Moves the city table between memory and its file. Both ways of reading go through fill(), which
 * changes the table only when the read succeeded. CityFileCopy also remembers what it read: load()
 * gives the read to saved_, and save() passes the table and kRecords to it, then takes back what
 * was written. readCityFile() and writeCityFile() keep no such memory, so the latter replaces the
 * file without comparing.
 */
#include "rules/city_file.h"

#include <algorithm>
#include <span>

namespace rules {
namespace {
// City records follow the 42 bytes of slots: city 1 is at 42, city 2 at 86, city 250 at 10,998.
// Nothing checks n, so callers must keep it within 1-250.
std::size_t recordAt(int n) {
    return 42 + rules::CityRecord::kSize * static_cast<std::size_t>(n - 1);
}
}  // namespace

rules::CityRecord CityTable::city(int n) const {
    rules::CityRecord record;
    std::copy_n(bytes.begin() + recordAt(n), rules::CityRecord::kSize, record.bytes.begin());
    return record;
}

void CityTable::setCity(int n, const rules::CityRecord& record) {
    std::copy(record.bytes.begin(), record.bytes.end(), bytes.begin() + recordAt(n));
}

int CityTable::findByInitial(std::uint8_t letter, int from) const {
    auto initial = [this](int n) { return city(n).bytes[rules::CityRecord::kNameAt]; };
    int start = 1;
    // A `from` outside 1-250 starts the search at city 1. The comparison is of exact bytes, so
    // case matters.
    if (from >= 1 && from <= kCities) start = initial(from) == letter ? from + 1 : from;
    for (int n = start; n <= kCities; ++n)
        if (initial(n) == letter) return n;
    // The wrap-around ends just before `start`, so it can come back to `from` itself: if city 7
    // alone has the letter, start is 8 and this loop returns 7. With a matching `from` of 250,
    // start is 251 and this loop does the whole search.
    for (int n = 1; n < start && n <= kCities; ++n)
        if (initial(n) == letter) return n;
    return 0;
}

namespace {

CityFileRead fill(const platform::ReadResult& read, CityTable& table) {
    if (read.error == platform::dos_error::kFileNotFound ||
        read.error == platform::dos_error::kPathNotFound)
        return CityFileRead::kMissing;
    if (read.error != platform::dos_error::kNone) return CityFileRead::kUnreadable;
    // Zeroing first keeps cities of the earlier contents from showing through past the end of a
    // short file.
    table.bytes.fill(0);
    std::copy(read.bytes.begin(), read.bytes.end(), table.bytes.begin());
    return read.bytes.size() == kCityFileSize ? CityFileRead::kWhole : CityFileRead::kShort;
}

constexpr std::size_t kSlotTable = 42;

// Slots come first, then cities: entry 0 is {0, 2}, entry 20 is {40, 2} and entry 21, the first
// city, is {42, 44}.
constexpr std::array<ByteUnit, kSlots + kCities> kRecords = [] {
    std::array<ByteUnit, kSlots + kCities> records{};
    for (std::size_t i = 0; i < kSlots; ++i) records[i] = {2 * i, 2};
    for (std::size_t n = 0; n < kCities; ++n)
        records[kSlots + n] = {kSlotTable + rules::CityRecord::kSize * n, rules::CityRecord::kSize};
    return records;
}();

}  // namespace

CityFileRead readCityFile(platform::Files& files, std::string_view path, CityTable& table,
                          std::string* reason) {
    const platform::ReadResult read = files.read(path, kCityFileSize);
    // Assigned on every read, successful or not, so the caller's string never keeps the reason of
    // an earlier one.
    if (reason != nullptr) *reason = read.reason;
    return fill(read, table);
}

platform::FileStatus writeCityFile(platform::Files& files, std::string_view path,
                                   const CityTable& table) {
    return files.replace(path, std::span<const std::uint8_t>(table.bytes.data(), kCityFileSize));
}

std::span<const ByteUnit> cityFileRecords() {
    return kRecords;
}

CityFileRead CityFileCopy::load(platform::Files& files, std::string_view path,
                                std::string* reason) {
    const platform::ReadResult read = files.read(path, kCityFileSize);
    if (reason != nullptr) *reason = read.reason;
    const CityFileRead result = fill(read, table);
    // What was read is what a save compares with; a read that gave nothing leaves the table,
    // and what it was read from, as they were.
    if (result == CityFileRead::kWhole || result == CityFileRead::kShort) saved_.readFrom(read);
    return result;
}

platform::FileStatus CityFileCopy::save(platform::Files& files, std::string_view path) {
    // A file that is missing loses nothing; one that is there is not written over with cities
    // that are not its own: never read in this run, or unreadable now (another program may
    // have rewritten it since), whatever an earlier visit read. Looked at on every save.
    platform::FileStatus saved =
        saved_.save(files, path, std::span<const std::uint8_t>(table.bytes.data(), kCityFileSize),
                    kRecords, true);
    // What was written can differ from the table, since a save may merge in records changed
    // elsewhere; copying it back keeps the two alike. After a failure the table keeps the user's
    // changes.
    if (saved.error == 0)
        std::copy(saved_.written().begin(), saved_.written().end(), table.bytes.begin());
    return saved;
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

std::string citySaveFailure(int error, std::string_view reason) {
    return saveFailure("cities", kCityFile, error, reason);
}

}  // namespace rules
