#include "platform/key_sequences.h"

#include <algorithm>
#include <initializer_list>

namespace platform::keys {
namespace {

constexpr std::string_view kCsi = "\x1b[";
constexpr std::string_view kSs3 = "\x1bO";

// Not constexpr: called while the table is built, it stops the compile.
void sequenceTooLong() {}

// A sequence written from its parts: text, and numbers in decimal.
class Writer {
  public:
    constexpr Writer& operator<<(std::string_view text) {
        for (char c : text) put(c);
        return *this;
    }
    constexpr Writer& operator<<(char c) {
        put(c);
        return *this;
    }
    constexpr Writer& operator<<(int number) {
        if (number >= 10) put(static_cast<char>('0' + number / 10));
        put(static_cast<char>('0' + number % 10));
        return *this;
    }
    constexpr Sequence as(DosKey key) const {
        Sequence made = sequence_;
        made.key = key;
        return made;
    }

  private:
    constexpr void put(char c) {
        // Longer than any key's sequence: the compiler stops on the call, which no constant
        // evaluation may make (a throw would do the same, but the DOS build has no exceptions).
        if (sequence_.length == Sequence::kLongest) {
            sequenceTooLong();
            return;
        }
        sequence_.bytes[sequence_.length++] = c;
    }
    Sequence sequence_;
};

// Room for every sequence the builder below makes; the table itself is cut to their number.
constexpr std::size_t kRoom = 512;

struct Built {
    std::array<Sequence, kRoom> sequences{};
    std::size_t count = 0;
    constexpr void add(const Writer& writer, DosKey key) { sequences[count++] = writer.as(key); }
};

constexpr Built build() {
    Built built;
    // xterm's cursor, paging and function keys: CSI n ~, modified CSI n ; m ~.
    for (const auto& k : kTildeKeys) {
        built.add(Writer() << kCsi << k.number << '~', keyFor(k.function, k.code, kPlain));
        for (int m = 2; m <= 8; ++m)
            built.add(Writer() << kCsi << k.number << ';' << m << '~',
                      keyFor(k.function, k.code, dominant(m)));
    }
    // CSI letter and SS3 letter, modified CSI 1 ; m letter and SS3 m letter.
    for (const auto& k : kLetterKeys) {
        built.add(Writer() << kCsi << k.letter, keyFor(k.function, k.code, kPlain));
        built.add(Writer() << kSs3 << k.letter, keyFor(k.function, k.code, kPlain));
        for (int m = 2; m <= 8; ++m) {
            const DosKey key = keyFor(k.function, k.code, dominant(m));
            built.add(Writer() << kCsi << "1;" << m << k.letter, key);
            built.add(Writer() << kSs3 << m << k.letter, key);
        }
    }
    // The Linux console: F1-F5 as ESC [ [ A-E, Shift-F1..F8 as F13-F20.
    for (int i = 0; i < 5; ++i)
        built.add(Writer() << kCsi << '[' << static_cast<char>('A' + i),
                  DosKey::scan(functionCode(i + 1, kPlain)));
    for (std::size_t i = 0; i < kLinuxShiftedFunctionKeys.size(); ++i)
        built.add(Writer() << kCsi << kLinuxShiftedFunctionKeys[i] << '~',
                  DosKey::scan(functionCode(static_cast<int>(i) + 1, kShift)));
    built.add(Writer() << kCsi << 'Z', DosKey::scan(dos::kShiftTab));
    // The numeric keypad in application mode (smkx): each key acts as what is printed on it.
    for (const auto& k : kKeypadKeys) built.add(Writer() << kSs3 << k.final, k.key);
    // Its centre key (5) with NumLock off has nothing printed on it but the 5: no key. xterm
    // and kitty send ESC O E (ESC [ E in normal cursor mode, with modifiers ESC [ 1 ; m E),
    // the Linux console ESC [ G.
    for (std::string_view centre : {"\x1bOE", "\x1b[E", "\x1b[G"})
        built.add(Writer() << centre, DosKey::none());
    for (int m = 2; m <= 8; ++m) {
        built.add(Writer() << kCsi << "1;" << m << 'E', DosKey::none());
        built.add(Writer() << kSs3 << m << 'E', DosKey::none());
    }
    // rxvt marks a modified CSI key by its last byte: ^ Control, $ Shift, @ Control and Shift;
    // its arrows are ESC [ a-d with Shift and ESC O a-d with Control.
    struct Suffix {
        char last;
        Modifier modifier;
    };
    constexpr Suffix kSuffixes[] = {{'^', kCtrl}, {'$', kShift}, {'@', kCtrl}};
    for (const auto& k : kTildeKeys)
        for (const Suffix& suffix : kSuffixes)
            built.add(Writer() << kCsi << k.number << suffix.last,
                      keyFor(k.function, k.code, suffix.modifier));
    constexpr std::string_view kArrows = "ABCD";
    for (const auto& k : kLetterKeys) {
        if (kArrows.find(k.letter) == std::string_view::npos) continue;
        const char lower = static_cast<char>(k.letter - 'A' + 'a');
        built.add(Writer() << kCsi << lower, keyFor(false, k.code, kShift));
        built.add(Writer() << kSs3 << lower, keyFor(false, k.code, kCtrl));
    }
    return built;
}

constexpr bool byText(const Sequence& a, const Sequence& b) {
    return a.text() < b.text();
}

constexpr std::size_t kCount = build().count;

constexpr auto kSequences = [] {
    const Built built = build();
    std::array<Sequence, kCount> sorted{};
    std::copy_n(built.sequences.begin(), kCount, sorted.begin());
    std::sort(sorted.begin(), sorted.end(), byText);
    return sorted;
}();

// Two forms with the same bytes would make the table's answer depend on which came first.
static_assert(std::adjacent_find(kSequences.begin(), kSequences.end(),
                                 [](const Sequence& a, const Sequence& b) {
                                     return a.text() == b.text();
                                 }) == kSequences.end(),
              "a key sequence is in the table twice");

}  // namespace

std::span<const Sequence> builtInSequences() {
    return kSequences;
}

}  // namespace platform::keys
