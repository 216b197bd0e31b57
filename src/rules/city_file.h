// The city file cityzone.db: the world clock's 21-slot table and 250 city records, 11,041 bytes
// (the spare byte of the last record is not stored).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/little_endian.h"
#include "rules/city_record.h"
#include "rules/saved_file.h"

namespace rules {

// The city file's name, in the home directory and in the installed data.
constexpr std::string_view kCityFile = "cityzone.db";

constexpr int kCities = 250;
constexpr int kSlots = 21;
constexpr std::size_t kCityFileSize = 11'041;

struct CityTable {
    static constexpr std::size_t kSize = 42 + kCities * rules::CityRecord::kSize;  // 11,042
    std::array<std::uint8_t, kSize> bytes{};

    std::int16_t slot(int i) const {
        return platform::readWord(bytes, 2 * static_cast<std::size_t>(i - 1));
    }
    void setSlot(int i, std::int16_t city) {
        platform::writeWord(bytes, 2 * static_cast<std::size_t>(i - 1), city);
    }
    // City n, 1-250, as a record (copied out and back in: the records are not aligned).
    rules::CityRecord city(int n) const;
    void setCity(int n, const rules::CityRecord& record);
    // The first city from city `from` on (from the one after it when its name already begins
    // with the letter), cyclically, whose name begins with the letter; 0 for none. The screens'
    // letter keys step through the cities of one initial this way.
    int findByInitial(std::uint8_t letter, int from) const;
};
static_assert(sizeof(CityTable) == 11'042);

// What reading the city file found.
enum class CityFileRead {
    kWhole,       // 11,041 bytes or more: the table holds the file (bytes beyond are no city's)
    kShort,       // the table holds what the file held; the cities it lacks are zeros
    kMissing,     // there is no such file: the table keeps what it held
    kUnreadable,  // the file is there but could not be read: the table keeps what it held
};

// Reads the file into the table. When nothing could be read the table stays as it was, so a
// screen keeps the cities (and the changes) it held before.
// `reason`, when given, gets the host's reason when the file could not be read.
CityFileRead readCityFile(platform::Files& files, std::string_view path, CityTable& table,
                          std::string* reason = nullptr);

// Replaces the file with the table's first 11,041 bytes atomically: 0 or a DOS error, with
// the host's reason.
platform::FileStatus writeCityFile(platform::Files& files, std::string_view path,
                                   const CityTable& table);

// A screen's copy of the city file, which never overwrites a file that is there but could not
// be read with cities that did not come from it: that would turn 250 cities into zeros. Its
// save keeps what another instance of the program saved since the read: another city, or the
// world clock's slots (each on its own); a city (or a slot) changed by both is not saved over
// until the save is made again after it said so.
class CityFileCopy {
  public:
    // Returned by save() when the file is there and the table was never read from it.
    static constexpr int kNotRead = rules::kNotRead;

    CityTable table;

    // `reason` as readCityFile has it.
    CityFileRead load(platform::Files& files, std::string_view path, std::string* reason = nullptr);
    // 0, kNotRead, kChangedElsewhere, or the DOS error of the write (the old file is then as
    // it was), with the host's reason. Once saved, the table holds what was written, their
    // changes among it.
    platform::FileStatus save(platform::Files& files, std::string_view path);

  private:
    SavedFile saved_;
};

// The records of the city file that saves merge one by one: each slot, each city.
std::span<const ByteUnit> cityFileRecords();

// The help-line message for a read that did not give the whole file; empty for a whole one.
std::string_view cityFileNotice(CityFileRead read);
// The help-line message for a save that failed, with the host's reason where it has one;
// empty for one that did not (error 0).
std::string citySaveFailure(int error, std::string_view reason = {});

}  // namespace rules
