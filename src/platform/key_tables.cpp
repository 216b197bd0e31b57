#include "platform/key_tables.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::keys {
namespace {

// The DOS code of a cursor or paging key under a modifier. Shift and Alt leave it as it is.
std::uint8_t navigationCode(std::uint8_t base, Modifier modifier) {
    struct ControlVariant {
        std::uint8_t base, control;
    };
    static constexpr std::array<ControlVariant, 10> kControl = {{
        {dos::kLeft, dos::kCtrlLeft},
        {dos::kRight, dos::kCtrlRight},
        {dos::kEnd, dos::kCtrlEnd},
        {dos::kPageDown, dos::kCtrlPageDown},
        {dos::kHome, dos::kCtrlHome},
        {dos::kPageUp, dos::kCtrlPageUp},
        {dos::kUp, dos::kCtrlUp},
        {dos::kDown, dos::kCtrlDown},
        {dos::kInsert, dos::kCtrlInsert},
        {dos::kDelete, dos::kCtrlDelete},
    }};
    if (modifier != kCtrl) return base;
    for (const auto& v : kControl)
        if (v.base == base) return v.control;
    return base;
}

}  // namespace

Modifier dominant(int parameter) {
    const int bits = parameter - 1;
    if (bits & 2) return kAlt;
    if (bits & 4) return kCtrl;
    if (bits & 1) return kShift;
    return kPlain;
}

std::uint8_t functionCode(int number, Modifier modifier) {
    const int i = number - 1;
    switch (modifier) {
        case kShift:
            return static_cast<std::uint8_t>(dos::kShiftF1 + i);
        case kCtrl:
            return static_cast<std::uint8_t>(dos::kCtrlF1 + i);
        case kAlt:
            return static_cast<std::uint8_t>(dos::kAltF1 + i);
        default:
            return static_cast<std::uint8_t>(dos::kF1 + i);
    }
}

DosKey keyFor(bool function, int code, Modifier modifier) {
    return DosKey::scan(function ? functionCode(code, modifier)
                                 : navigationCode(static_cast<std::uint8_t>(code), modifier));
}

DosKey withAlt(DosKey key) {
    if (!key.extended) return key;
    const int code = key.code;
    if (code >= dos::kF1 && code <= dos::kF10)
        return DosKey::scan(static_cast<std::uint8_t>(dos::kAltF1 + code - dos::kF1));
    if (code >= dos::kShiftF1 && code < dos::kAltF1)
        return DosKey::scan(static_cast<std::uint8_t>(dos::kAltF1 + (code - dos::kShiftF1) % 10));
    return key;
}

std::optional<std::uint8_t> altScan(std::uint8_t c) {
    static constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr int kFirstScan[] = {16, 30, 44};
    if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');
    for (int row = 0; row < 3; ++row) {
        const auto at = kRows[row].find(static_cast<char>(c));
        if (at != std::string_view::npos) return static_cast<std::uint8_t>(kFirstScan[row] + at);
    }
    if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(dos::kAlt1 + (c - '1'));
    if (c == '0') return static_cast<std::uint8_t>(dos::kAlt1 + 9);
    return std::nullopt;
}

std::span<const TerminfoKey> terminfoKeys() {
    // ncurses numbers the function keys in groups of twelve (F1-F12, then Shift, Control,
    // Control-Shift, Alt); a DOS key code has ten of each and no Control-Shift.
    struct FunctionGroup {
        int firstCapability;
        Modifier modifier;
    };
    static constexpr FunctionGroup kGroups[] = {{1, kPlain}, {13, kShift}, {25, kCtrl}, {49, kAlt}};
    static const TerminfoKey kNamed[] = {
        {"kcuu1", DosKey::scan(dos::kUp)},           {"kcud1", DosKey::scan(dos::kDown)},
        {"kcub1", DosKey::scan(dos::kLeft)},         {"kcuf1", DosKey::scan(dos::kRight)},
        {"khome", DosKey::scan(dos::kHome)},         {"kend", DosKey::scan(dos::kEnd)},
        {"kpp", DosKey::scan(dos::kPageUp)},         {"knp", DosKey::scan(dos::kPageDown)},
        {"kich1", DosKey::scan(dos::kInsert)},       {"kdch1", DosKey::scan(dos::kDelete)},
        {"kcbt", DosKey::scan(dos::kShiftTab)},      {"kent", DosKey::character(dos::kEnter)},
        {"kLFT5", DosKey::scan(dos::kCtrlLeft)},     {"kRIT5", DosKey::scan(dos::kCtrlRight)},
        {"kEND5", DosKey::scan(dos::kCtrlEnd)},      {"kHOM5", DosKey::scan(dos::kCtrlHome)},
        {"kNXT5", DosKey::scan(dos::kCtrlPageDown)}, {"kPRV5", DosKey::scan(dos::kCtrlPageUp)},
    };
    static const std::vector<TerminfoKey> keys = [] {
        std::vector<TerminfoKey> all;
        for (const FunctionGroup& group : kGroups)
            for (int i = 0; i < 10; ++i)
                all.push_back({"kf" + std::to_string(group.firstCapability + i),
                               DosKey::scan(functionCode(i + 1, group.modifier))});
        all.insert(all.end(), std::begin(kNamed), std::end(kNamed));
        return all;
    }();
    return keys;
}

}  // namespace platform::keys
