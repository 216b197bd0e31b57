// Numbers held in binary or packed items: reading and writing the item, formatting a value for
// its field, and parsing what the user typed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace screen::numeric {

// Values carry up to 18 digits.
constexpr std::int64_t kLimit = 999'999'999'999'999'999;

// The bytes a binary item of this length occupies: 1, 2, 4 or 8.
int binaryWidth(int itemLength);

// The value an item holds in storage class "3" (packed), "4" (binary, high byte first) or "5"
// (binary, low byte first). Bytes past the item read as zero.
std::int64_t read(std::span<const std::uint8_t> item, int itemLength, char storageClass);

// Stores a value; false (item untouched) when it does not fit the item.
bool write(std::span<std::uint8_t> item, int itemLength, char storageClass, std::int64_t value);

// The significant text of a value with d implied decimals in edit style "," "$" "+" or plain;
// empty for zero except in the "+" style.
std::string format(std::int64_t value, int decimals, char style);

// The field text as L cells, right-aligned; 'overflow' is set when the leftmost characters had
// to be cut.
std::string fieldText(std::int64_t value, int decimals, char style, int length, bool& overflow);

// Parses the cells of an edited field into a value with d decimals; empty when the value has
// more than 18 digits.
std::optional<std::int64_t> parse(std::string_view cells, int decimals);

}  // namespace screen::numeric
