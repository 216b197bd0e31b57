/*
 * Walks the format once, copying ordinary characters and turning each % conversion into text, all
 * through one Output that stores what fits and counts everything. For each conversion, formatText
 * gathers flags, width, precision and length into a Conversion, in that order; the final letter
 * then decides which argument is fetched and whether putNumber or putText lays out the field. The
 * fetches share one argument list by reference, so a fetch of the wrong size would misread the
 * arguments after it.
 */
#include "dos32/format.h"

#include <cstdint>

namespace dos32 {
namespace {

// Where the characters go: into the buffer while there is room, counted always.
class Output {
  public:
    Output(char* buffer, std::size_t size) : buffer_(buffer), size_(size) {}
    void put(char c) {
        // One byte is held back for the NUL. The sum is on the left because size_ - 1 would wrap
        // round for size 0.
        if (count_ + 1 < size_) buffer_[count_] = c;
        ++count_;
    }
    void repeat(char c, int times) {
        // Zero or negative times write nothing; %c relies on this when it passes a width of 0 less
        // 1.
        for (int i = 0; i < times; ++i) put(c);
    }
    int finish() {
        // With size 4 and "hello", h, e and l are stored, the NUL goes to index 3 and 5 is
        // returned. Size 0 leaves the buffer untouched.
        if (size_ > 0) buffer_[count_ < size_ ? count_ : size_ - 1] = '\0';
        return static_cast<int>(count_);
    }

  private:
    char* buffer_;
    std::size_t size_;
    std::size_t count_ = 0;
};

struct Conversion {
    bool left = false, zero = false, plus = false, space = false;
    int width = 0;
    // -1 means none given, which differs from 0: "%.0d" prints no digit for the value 0.
    int precision = -1;
    int length = 0;  // 0 int, 1 long, 2 long long, -1 short, -2 char
};

// Leaves p on the first character that is no digit. No digits give 0, so "%.d" means precision 0.
int readNumber(const char*& p) {
    int n = 0;
    while (*p >= '0' && *p <= '9') n = n * 10 + (*p++ - '0');
    return n;
}

// A number's digits (most significant last), its sign and its padding.
void putNumber(Output& out, const Conversion& conversion, std::uint64_t magnitude, bool negative,
               int base, bool upper) {
    // The largest 64-bit value takes 20 decimal digits; a base as low as 2 would need 64.
    char digits[24];
    int count = 0;
    const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        digits[count++] = symbols[magnitude % static_cast<unsigned>(base)];
        magnitude /= static_cast<unsigned>(base);
    } while (magnitude != 0);
    if (conversion.precision == 0 && count == 1 && digits[0] == '0') count = 0;
    const char sign = negative ? '-' : conversion.plus ? '+' : conversion.space ? ' ' : '\0';
    const int zeros = conversion.precision > count ? conversion.precision - count : 0;
    const int body = count + zeros + (sign ? 1 : 0);
    const int pad = conversion.width > body ? conversion.width - body : 0;
    // Left alignment or a precision overrides the zero flag: -42 under "%05d" gives "-0042", but
    // 42 under "%05.3d" gives "  042". Spaces go before the sign, zeros after it.
    const bool padWithZeros = conversion.zero && !conversion.left && conversion.precision < 0;
    if (!conversion.left && !padWithZeros) out.repeat(' ', pad);
    if (sign) out.put(sign);
    if (padWithZeros) out.repeat('0', pad);
    out.repeat('0', zeros);
    while (count > 0) out.put(digits[--count]);
    if (conversion.left) out.repeat(' ', pad);
}

void putText(Output& out, const Conversion& conversion, const char* text) {
    if (!text) text = "(null)";
    int length = 0;
    while (text[length] && (conversion.precision < 0 || length < conversion.precision)) ++length;
    const int pad = conversion.width > length ? conversion.width - length : 0;
    if (!conversion.left) out.repeat(' ', pad);
    for (int i = 0; i < length; ++i) out.put(text[i]);
    if (conversion.left) out.repeat(' ', pad);
}

std::int64_t signedArgument(const Conversion& conversion, std::va_list& arguments) {
    switch (conversion.length) {
        case 2:
            return va_arg(arguments, long long);
        case 1:
            return va_arg(arguments, long);
        case -1:
            // Variadic calls promote short and char to int, so an int is fetched and then
            // narrowed: 300 under "%hhd" prints 44.
            return static_cast<short>(va_arg(arguments, int));
        case -2:
            return static_cast<signed char>(va_arg(arguments, int));
        default:
            return va_arg(arguments, int);
    }
}

std::uint64_t unsignedArgument(const Conversion& conversion, std::va_list& arguments) {
    switch (conversion.length) {
        case 2:
            return va_arg(arguments, unsigned long long);
        case 1:
            return va_arg(arguments, unsigned long);
        case -1:
            return static_cast<unsigned short>(va_arg(arguments, unsigned));
        case -2:
            return static_cast<unsigned char>(va_arg(arguments, unsigned));
        default:
            return va_arg(arguments, unsigned);
    }
}

}  // namespace

int formatText(char* buffer, std::size_t size, const char* format, std::va_list arguments) {
    Output out(buffer, size);
    std::va_list args;
    // The helpers take a va_list by reference; where that type is an array, the parameter has
    // decayed to a pointer and only a local copy can be bound.
    va_copy(args, arguments);
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out.put(*p);
            continue;
        }
        ++p;
        Conversion conversion;
        // Flags come in any order. A leading 0 is taken here, so "%08X" is the zero flag and width
        // 8.
        for (;; ++p) {
            if (*p == '-')
                conversion.left = true;
            else if (*p == '0')
                conversion.zero = true;
            else if (*p == '+')
                conversion.plus = true;
            else if (*p == ' ')
                conversion.space = true;
            else
                break;
        }
        if (*p == '*') {
            conversion.width = va_arg(args, int);
            if (conversion.width < 0) {
                conversion.left = true;
                conversion.width = -conversion.width;
            }
            ++p;
        } else {
            conversion.width = readNumber(p);
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                // A negative value acts as no precision, since the helpers test for below 0.
                conversion.precision = va_arg(args, int);
                ++p;
            } else {
                conversion.precision = readNumber(p);
            }
        }
        for (;; ++p) {
            if (*p == 'l')
                ++conversion.length;
            else if (*p == 'h')
                --conversion.length;
            else if (*p == 'z' || *p == 't' || *p == 'j')
                conversion.length = *p == 'j' ? 2 : 0;
            else
                break;
        }
        switch (*p) {
            case 'd':
            case 'i': {
                const std::int64_t value = signedArgument(conversion, args);
                // Negated as unsigned, because the most negative value has no positive counterpart
                // in its signed type.
                putNumber(out, conversion,
                          value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                    : static_cast<std::uint64_t>(value),
                          value < 0, 10, false);
                break;
            }
            case 'u':
                putNumber(out, conversion, unsignedArgument(conversion, args), false, 10, false);
                break;
            case 'x':
                putNumber(out, conversion, unsignedArgument(conversion, args), false, 16, false);
                break;
            case 'X':
                putNumber(out, conversion, unsignedArgument(conversion, args), false, 16, true);
                break;
            case 'c': {
                const char c[2] = {static_cast<char>(va_arg(args, int)), '\0'};
                Conversion one = conversion;
                one.precision = 1;
                // putText would take the NUL for an empty string and print only padding.
                if (c[0] == '\0') {
                    // A NUL character counts and is stored, as the C library's does.
                    if (!conversion.left) out.repeat(' ', conversion.width - 1);
                    out.put('\0');
                    if (conversion.left) out.repeat(' ', conversion.width - 1);
                } else {
                    putText(out, one, c);
                }
                break;
            }
            case 's':
                putText(out, conversion, va_arg(args, const char*));
                break;
            case '%':
                out.put('%');
                break;
            case '\0':
                // Stepping back lets the loop's own ++p land on the NUL again; otherwise it would
                // run past the format's end.
                --p;
                break;  // a format ending in '%': nothing more to read
            default:
                // An unknown letter is echoed without fetching an argument, its flags and width
                // dropped: "%5q" prints "%q".
                out.put('%');
                out.put(*p);
                break;
        }
    }
    va_end(args);
    return out.finish();
}

}  // namespace dos32
