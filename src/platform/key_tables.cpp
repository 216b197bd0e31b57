/*
 * Builds one compile-time array pairing terminfo capability names with DOS keys, and hands it out
 * as a span over static storage. The function keys come first, made by crossing the modifier
 * groups with ten key numbers; the hand-written cursor, paging and other keys follow. The array is
 * not sorted by name.
 */
#include "platform/key_tables.h"

#include <iterator>
#include <string_view>

namespace platform::keys {
namespace {

// ncurses numbers the function keys in groups of twelve (F1-F12, then Shift, Control,
// Control-Shift, Alt); a DOS key code has ten of each and no Control-Shift.
struct FunctionGroup {
    int firstCapability;
    Modifier modifier;
};
constexpr FunctionGroup kFunctionGroups[] = {{1, kPlain}, {13, kShift}, {25, kCtrl}, {49, kAlt}};

constexpr std::array<char, 6> named(std::string_view name) {
    std::array<char, 6> out{};
    // Stops after five characters, so the zero-filled sixth byte ends the name, as
    // TerminfoKey::name() needs. A longer name would be cut without an error.
    for (std::size_t i = 0; i < name.size() && i + 1 < out.size(); ++i) out[i] = name[i];
    return out;
}

constexpr TerminfoKey kNamedKeys[] = {
    {named("kcuu1"), DosKey::scan(dos::kUp)},
    {named("kcud1"), DosKey::scan(dos::kDown)},
    {named("kcub1"), DosKey::scan(dos::kLeft)},
    {named("kcuf1"), DosKey::scan(dos::kRight)},
    {named("khome"), DosKey::scan(dos::kHome)},
    {named("kend"), DosKey::scan(dos::kEnd)},
    {named("kpp"), DosKey::scan(dos::kPageUp)},
    {named("knp"), DosKey::scan(dos::kPageDown)},
    {named("kich1"), DosKey::scan(dos::kInsert)},
    {named("kdch1"), DosKey::scan(dos::kDelete)},
    {named("kcbt"), DosKey::scan(dos::kShiftTab)},
    {named("kent"), DosKey::character(dos::kEnter)},
    {named("kLFT5"), DosKey::scan(dos::kCtrlLeft)},
    {named("kRIT5"), DosKey::scan(dos::kCtrlRight)},
    {named("kEND5"), DosKey::scan(dos::kCtrlEnd)},
    {named("kHOM5"), DosKey::scan(dos::kCtrlHome)},
    {named("kNXT5"), DosKey::scan(dos::kCtrlPageDown)},
    {named("kPRV5"), DosKey::scan(dos::kCtrlPageUp)},
};

constexpr std::size_t kFunctionKeys = std::size(kFunctionGroups) * 10;

// "kf" and the number, as the capability's name.
constexpr std::array<char, 6> functionCapability(int number) {
    // Holds numbers of one or two digits; the bytes left at zero end the name. The highest made
    // here is 49 + 9, giving "kf58".
    std::array<char, 6> out{'k', 'f'};
    if (number >= 10) {
        out[2] = static_cast<char>('0' + number / 10);
        out[3] = static_cast<char>('0' + number % 10);
    } else {
        out[2] = static_cast<char>('0' + number);
    }
    return out;
}

constexpr auto kTerminfoKeys = [] {
    std::array<TerminfoKey, kFunctionKeys + std::size(kNamedKeys)> all{};
    std::size_t n = 0;
    // For example, the group starting at 25 with i = 2 gives "kf27" and the code of Control-F3.
    // Numbers past a group's tenth, such as 11 and 12, get no entry.
    for (const FunctionGroup& group : kFunctionGroups)
        for (int i = 0; i < 10; ++i)
            all[n++] = {functionCapability(group.firstCapability + i),
                        DosKey::scan(functionCode(i + 1, group.modifier))};
    for (const TerminfoKey& key : kNamedKeys) all[n++] = key;
    return all;
}();

}  // namespace

std::span<const TerminfoKey> terminfoKeys() {
    return kTerminfoKeys;
}

}  // namespace platform::keys
