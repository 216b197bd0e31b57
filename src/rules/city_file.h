// The city file cityzone.db: the world clock's 21-slot table and 250 city records, 11,041 bytes
// (the spare byte of the last record is not stored).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "calendar/city_record.h"
#include "platform/files.h"
#include "platform/little_endian.h"

namespace rules {

constexpr int kCities = 250;
constexpr int kSlots = 21;
constexpr std::size_t kCityFileSize = 11'041;

struct CityTable {
    static constexpr std::size_t kSize = 42 + kCities * calendar::CityRecord::kSize;  // 11,042
    std::array<std::uint8_t, kSize> bytes{};

    std::int16_t slot(int i) const {
        return platform::readWord(bytes, 2 * static_cast<std::size_t>(i - 1));
    }
    void setSlot(int i, std::int16_t city) {
        platform::writeWord(bytes, 2 * static_cast<std::size_t>(i - 1), city);
    }
    // City n, 1-250, as a record (copied out and back in: the records are not aligned).
    calendar::CityRecord city(int n) const;
    void setCity(int n, const calendar::CityRecord& record);
};
static_assert(sizeof(CityTable) == 11'042);

struct CityFileRead {
    bool complete = false;  // exactly 11,041 bytes were read
};

// Reads the file into the table: what could be read, the rest zeros.
CityFileRead readCityFile(platform::Files& files, std::string_view path, CityTable& table);

// Replaces the file with the table's first 11,041 bytes atomically: 0 or a DOS error.
int writeCityFile(platform::Files& files, std::string_view path, const CityTable& table);

}  // namespace rules
