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

CityFileRead readCityFile(platform::Files& files, std::string_view path, CityTable& table) {
    // One byte more than the file should hold tells a longer file from a whole one.
    const platform::ReadResult read = files.read(path, kCityFileSize + 1);
    table.bytes.fill(0);
    const std::size_t taken = std::min(read.bytes.size(), kCityFileSize);
    std::copy_n(read.bytes.begin(), taken, table.bytes.begin());
    return {read.error == platform::dos_error::kNone && read.bytes.size() == kCityFileSize};
}

int writeCityFile(platform::Files& files, std::string_view path, const CityTable& table) {
    return files.replace(path, std::span<const std::uint8_t>(table.bytes.data(), kCityFileSize));
}

}  // namespace rules
