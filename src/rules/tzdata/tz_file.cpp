/*
 * Decodes the bytes of a TZif file into transitions, local time types and a footer, refusing
 * anything malformed with a reason. One Cursor runs through the whole input: header, data block,
 * and from version 2 on a second header, a second block and the footer, so the steps must keep the
 * file's order. Each header's counts are checked before they size the block that follows, and each
 * block is taken whole before its parts are read. What comes out has valid type indices and at
 * least one type, which ZoneClock relies on when it indexes without checks.
 */
#include "rules/tzdata/tz_file.h"

namespace rules {
namespace {

constexpr std::size_t kHeaderSize = 44;
constexpr std::uint8_t kMagic[4] = {'T', 'Z', 'i', 'f'};

// The six counts of a header, in the file's order.
struct Counts {
    std::uint32_t isUt, isStd, leaps, times, types, chars;
};

std::uint32_t bigEndian32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift, as a byte of 0x80 or more moved up 24
    // bits would not fit a signed int. The bytes 00 00 0E 10 give 3600.
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
std::int64_t bigEndian64(const std::uint8_t* p) {
    return static_cast<std::int64_t>(std::uint64_t{bigEndian32(p)} << 32 | bigEndian32(p + 4));
}

// Reads forward through the bytes; every take is checked against what is left.
class Cursor {
  public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t left() const { return bytes_.size() - at_; }
    const std::uint8_t* take(std::size_t n) {
        // Compared with what is left, not as at_ + n, so a huge n cannot wrap round. A refused
        // take does not move the position.
        if (n > left()) return nullptr;
        const std::uint8_t* p = bytes_.data() + at_;
        at_ += n;
        return p;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

struct Header {
    int version;
    Counts counts;
};

std::optional<Header> header(Cursor& in, std::string& why) {
    const std::uint8_t* p = in.take(kHeaderSize);
    if (p == nullptr) {
        why = "shorter than a zone file's header";
        return std::nullopt;
    }
    for (int i = 0; i < 4; ++i)
        if (p[i] != kMagic[i]) {
            why = "not a zone file (no TZif mark)";
            return std::nullopt;
        }
    Header h{};
    if (p[4] == 0)
        h.version = 1;
    else if (p[4] >= '2' && p[4] <= '4')
        h.version = p[4] - '0';
    else {
        why = "a zone file of an unknown version";
        return std::nullopt;
    }
    // The counts follow the 4-byte mark, the version byte and 15 reserved bytes; six of 4 bytes
    // each end at 44, the header's size.
    const std::uint8_t* c = p + 20;
    h.counts = {bigEndian32(c),      bigEndian32(c + 4),  bigEndian32(c + 8),
                bigEndian32(c + 12), bigEndian32(c + 16), bigEndian32(c + 20)};
    const Counts& n = h.counts;
    // These limits must hold before blockSize multiplies the counts in 32 bits. The isUt and isStd
    // counts are bounded by the next check, which ties them to 0 or the number of types.
    if (n.times > kMostTransitions || n.types > kMostTypes || n.chars > kMostAbbreviationBytes ||
        n.leaps > kMostLeapSeconds) {
        why = "a zone file with more entries than any zone has";
        return std::nullopt;
    }
    if (n.types == 0 || n.chars == 0 || (n.isUt != 0 && n.isUt != n.types) ||
        (n.isStd != 0 && n.isStd != n.types)) {
        why = "a zone file whose counts do not fit together";
        return std::nullopt;
    }
    return h;
}

// The bytes of one data block, of 4-byte (version 1) or 8-byte times.
std::size_t blockSize(const Counts& n, std::size_t timeSize) {
    // A type takes 6 bytes: 4 of offset, a daylight flag and an abbreviation index. With 8-byte
    // times, one transition, two types and 8 characters make 9 + 12 + 8 = 29 bytes.
    return n.times * (timeSize + 1) + n.types * 6 + n.chars + n.leaps * (timeSize + 4) + n.isStd +
           n.isUt;
}

bool readBlock(Cursor& in, const Counts& n, std::size_t timeSize, TzFile& zone, std::string& why) {
    // Takes the leap seconds and the two indicator arrays too, though they are not read: the
    // cursor must stand at the next header or the footer afterwards.
    const std::uint8_t* p = in.take(blockSize(n, timeSize));
    if (p == nullptr) {
        why = "a zone file cut short";
        return false;
    }
    const std::uint8_t* types = p + n.times * timeSize;
    const std::uint8_t* infos = types + n.times;
    const std::uint8_t* chars = infos + n.types * 6;
    // The same TzFile is filled twice from version 2 on, so the 32-bit entries have to go before
    // the 64-bit ones come in.
    zone.transitions.clear();
    for (std::uint32_t i = 0; i < n.times; ++i) {
        const std::int64_t at = timeSize == 8 ? bigEndian64(p + i * 8)
                                              : static_cast<std::int32_t>(bigEndian32(p + i * 4));
        // Times must rise strictly, equal ones included in the refusal, because ZoneClock::at
        // finds its transition by binary search.
        if (types[i] >= n.types || (i > 0 && at <= zone.transitions.back().at)) {
            why = "a zone file with transitions out of order or of no type";
            return false;
        }
        zone.transitions.push_back({at, types[i]});
    }
    zone.types.clear();
    for (std::uint32_t i = 0; i < n.types; ++i) {
        const std::uint8_t* info = infos + i * 6;
        // The cast restores the sign of offsets west of Greenwich: FF FF B9 B0 is -18000, five
        // hours behind.
        const auto offset = static_cast<std::int32_t>(bigEndian32(info));
        const std::uint8_t abbreviation = info[5];
        // The limits of RFC 8536: an offset within a day either way, a daylight flag of 0 or
        // 1, an abbreviation that starts within the characters and ends in them.
        if (offset <= -86'400 * 2 || offset >= 86'400 * 2 || info[4] > 1 ||
            abbreviation >= n.chars) {
            why = "a zone file with a local time type out of range";
            return false;
        }
        std::string name;
        // The index counts bytes, not names: in "LMT\0EST\0" index 4 gives "EST". Types may share
        // characters, even the tail of a longer name.
        std::size_t c = abbreviation;
        while (c < n.chars && chars[c] != 0) name += static_cast<char>(chars[c++]);
        if (c == n.chars) {
            why = "a zone file with an abbreviation that does not end";
            return false;
        }
        zone.types.push_back({offset, info[4] == 1, name});
    }
    return true;
}

bool readFooter(Cursor& in, TzFile& zone, std::string& why) {
    const std::uint8_t* open = in.take(1);
    if (open == nullptr || *open != '\n') {
        why = "a zone file without its footer";
        return false;
    }
    zone.footer.clear();
    for (;;) {
        const std::uint8_t* c = in.take(1);
        if (c == nullptr) {
            why = "a zone file whose footer does not end";
            return false;
        }
        // Tested before the length, so a footer of exactly kLongestFooter bytes still passes; two
        // newlines in a row give an empty footer, a zone without a rule.
        if (*c == '\n') return true;
        if (zone.footer.size() == kLongestFooter) {
            why = "a zone file with a footer longer than any rule";
            return false;
        }
        zone.footer += static_cast<char>(*c);
    }
}

}  // namespace

std::optional<TzFile> parseTzFile(std::span<const std::uint8_t> bytes, std::string& why) {
    Cursor in(bytes);
    const auto first = header(in, why);
    if (!first) return std::nullopt;
    TzFile zone;
    zone.version = first->version;
    // The 32-bit block is parsed in full even when the 64-bit one will replace it, so damage in it
    // refuses the file as well.
    if (!readBlock(in, first->counts, 4, zone, why)) return std::nullopt;
    if (zone.version == 1) return zone;
    // Version 2 on: a second header and the same data with 64-bit times, which is the one
    // that counts (the first serves readers of version 1), then the footer.
    const auto second = header(in, why);
    if (!second) {
        why = "a zone file whose 64-bit part is damaged: " + why;
        return std::nullopt;
    }
    if (second->version != zone.version) {
        why = "a zone file whose two headers differ in version";
        return std::nullopt;
    }
    if (!readBlock(in, second->counts, 8, zone, why) || !readFooter(in, zone, why))
        return std::nullopt;
    return zone;
}

}  // namespace rules
