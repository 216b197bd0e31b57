/*
 * Converts numbers between the bytes of an item, a 64-bit value and the characters of a field. To
 * show a number, read decodes the item and fieldText lays the value out in cells; to take one in,
 * parse turns cells into a value and write encodes it. Values are integers with an implied decimal
 * point, so format and parse need the same number of decimals to agree. No state is kept between
 * calls.
 */
#include "screen/numeric.h"

#include <algorithm>

namespace screen::numeric {
namespace {

std::uint8_t byteAt(std::span<const std::uint8_t> item, std::size_t i) {
    return i < item.size() ? item[i] : 0;
}

// The first group takes the one to three digits left over, so "1234567" has a lead of 1 and
// becomes "1,234,567".
std::string grouped(const std::string& digits) {
    std::string out;
    const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i >= lead && (i - lead) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Stops at 10^18, which still fits 64 bits.
std::int64_t powerOfTen(int n) {
    std::int64_t p = 1;
    for (int i = 0; i < n && i < 18; ++i) p *= 10;
    return p;
}

}  // namespace

int binaryWidth(int itemLength) {
    if (itemLength <= 1) return 1;
    if (itemLength <= 2) return 2;
    if (itemLength <= 4) return 4;
    return 8;
}

std::int64_t read(std::span<const std::uint8_t> item, int itemLength, char storageClass) {
    if (storageClass == '3') {
        const std::size_t length = static_cast<std::size_t>(std::clamp(itemLength, 1, 10));
        // The digits saturate at the limit: ten bytes hold 19 digits, more than 64 bits can.
        std::int64_t value = 0;
        // The test comes before the multiplication so that value * 10 cannot overflow; once at
        // kLimit the value stays there.
        const auto push = [&value](int digit) {
            value = value > (kLimit - digit) / 10 ? kLimit : value * 10 + digit;
        };
        // Two digits a byte, except that the last byte's low half is the sign: 12 34 5C gives
        // 12345. A half above 9 counts as 9.
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint8_t b = byteAt(item, i);
            push(std::min(b >> 4, 9));
            if (i + 1 < length) push(std::min(b & 0x0F, 9));
        }
        const std::uint8_t sign = byteAt(item, length - 1) & 0x0F;
        return (sign == 0x0D || sign == 0x0B) ? -value : value;
    }
    const int width = binaryWidth(itemLength);
    std::uint64_t bits = 0;
    for (int i = 0; i < width; ++i) {
        const std::uint8_t b = byteAt(item, static_cast<std::size_t>(i));
        // Any class other than "4" is taken as low byte first, here and in write.
        const int shift = storageClass == '4' ? 8 * (width - 1 - i) : 8 * i;
        bits |= static_cast<std::uint64_t>(b) << shift;
    }
    // Carries the sign into the upper bits: two bytes FF FE, high first, become -2 rather than
    // 65534. Eight bytes already fill the value.
    if (width < 8) {
        const std::uint64_t signBit = std::uint64_t{1} << (8 * width - 1);
        if (bits & signBit) bits |= ~((signBit << 1) - 1);
    }
    return static_cast<std::int64_t>(bits);
}

bool write(std::span<std::uint8_t> item, int itemLength, char storageClass, std::int64_t value) {
    if (value > kLimit || value < -kLimit) return false;
    if (storageClass == '3') {
        const int length = std::clamp(itemLength, 1, 10);
        // One half byte goes to the sign, so three bytes hold five digits: 99999 fits, 100000 is
        // refused. From 18 digits on, the kLimit test above is enough.
        const int digits = 2 * length - 1;
        if (digits < 18 && (value >= powerOfTen(digits) || value <= -powerOfTen(digits)))
            return false;
        std::uint64_t magnitude =
            value < 0 ? static_cast<std::uint64_t>(-value) : static_cast<std::uint64_t>(value);
        std::uint8_t packed[10] = {};
        int nibble = 2 * length - 1;  // the sign nibble
        packed[length - 1] = value < 0 ? 0x0D : 0x0C;
        // Fills digits from the right, starting just left of the sign; even positions are a byte's
        // high half. For -45 in two bytes this gives 04 5D, the unused places staying zero.
        while (--nibble >= 0) {
            const auto digit = static_cast<std::uint8_t>(magnitude % 10);
            magnitude /= 10;
            packed[nibble / 2] |= (nibble % 2 == 0) ? static_cast<std::uint8_t>(digit << 4) : digit;
        }
        for (int i = 0; i < length && static_cast<std::size_t>(i) < item.size(); ++i)
            item[i] = packed[i];
        return true;
    }
    const int width = binaryWidth(itemLength);
    if (width < 8) {
        // Two's complement reaches one further below zero: a single byte takes -128 to 127.
        const std::int64_t high = (std::int64_t{1} << (8 * width - 1)) - 1;
        if (value > high || value < -high - 1) return false;
    }
    const auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < width && static_cast<std::size_t>(i) < item.size(); ++i) {
        const int shift = storageClass == '4' ? 8 * (width - 1 - i) : 8 * i;
        item[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> shift);
    }
    return true;
}

std::string format(std::int64_t value, int decimals, char style) {
    decimals = std::clamp(decimals, 0, 18);
    const bool negative = value < 0;
    // Adding 1 before negating keeps the lowest 64-bit value, which an eight-byte binary item can
    // hold, from overflowing.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    const auto scale = static_cast<std::uint64_t>(powerOfTen(decimals));
    const std::uint64_t whole = magnitude / scale, fraction = magnitude % scale;
    if (whole == 0 && fraction == 0 && style != '+') return "";
    const bool grouping = style == ',' || style == '$' || style == '+';
    std::string text = std::to_string(whole);
    if (grouping) text = grouped(text);
    if (style == '$') text = "$" + text;
    // The sign goes on after the dollar sign and so stands before it: -123450 with two decimals in
    // style "$" is "-$1,234.50".
    if (style == '+')
        text = (negative ? "-" : "+") + text;
    else if (negative)
        text = "-" + text;
    if (decimals > 0) {
        std::string digits = std::to_string(fraction);
        // Restores the zeros to_string drops: 1205 with two decimals has fraction 5, shown as
        // "12.05".
        text += "." + std::string(static_cast<std::size_t>(decimals) - digits.size(), '0') + digits;
    }
    return text;
}

std::string fieldText(std::int64_t value, int decimals, char style, int length, bool& overflow) {
    const std::string text = format(value, decimals, style);
    const auto width = static_cast<std::size_t>(std::max(length, 0));
    overflow = text.size() > width;
    // Keeps the right-hand end: "12345" in three cells shows "345".
    if (overflow) return text.substr(text.size() - width);
    return std::string(width - text.size(), ' ') + text;
}

// Characters without a case here, such as blanks, commas and "$", are skipped, so formatted text
// parses back. A minus counts wherever it stands, and cells without digits give 0.
std::optional<std::int64_t> parse(std::string_view cells, int decimals) {
    decimals = std::clamp(decimals, 0, 18);
    std::int64_t value = 0;
    int fractionDigits = 0, significant = 0;
    bool right = false, negative = false;
    for (char c : cells) {
        if (c >= '0' && c <= '9') {
            if (right) ++fractionDigits;
            // Surplus decimals are dropped, not rounded: "1.239" with two decimals is 123.
            if (fractionDigits <= decimals) {
                if (value != 0 || c != '0') ++significant;
                if (significant > 18) return std::nullopt;
                value = value * 10 + (c - '0');
            }
        } else if (c == '%') {
            // A percent sign moves the point two places: "5%" with four decimals becomes 500, that
            // is 0.0500.
            fractionDigits += 2;
        } else if (c == '.') {
            right = true;
        } else if (c == '-') {
            negative = true;
        }
    }
    // Supplies the decimals not typed: "12.5" with two decimals goes from 125 to 1250.
    for (; fractionDigits < decimals; ++fractionDigits) {
        if (value > kLimit / 10) return std::nullopt;
        value *= 10;
    }
    return negative ? -value : value;
}

}  // namespace screen::numeric
