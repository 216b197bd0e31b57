// The batch record the start-up batch screen hands to the batch file editor: the batch file's
// name, the start-up statement and the prompt line (each ended by 0xFF), and the message text.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace install {

struct BatchRecord {
    static constexpr std::size_t kNameAt = 0, kNameLength = 21, kStatementAt = 21,
                                 kStatementLength = 63, kPromptAt = 84, kPromptLength = 63,
                                 kMessageAt = 147, kMessageLength = 80;
    std::array<std::uint8_t, 227> bytes{};

    std::span<std::uint8_t> name() { return std::span(bytes).subspan(kNameAt, kNameLength); }
    std::span<std::uint8_t> statement() {
        return std::span(bytes).subspan(kStatementAt, kStatementLength);
    }
    std::span<std::uint8_t> prompt() { return std::span(bytes).subspan(kPromptAt, kPromptLength); }
    std::span<std::uint8_t> message() {
        return std::span(bytes).subspan(kMessageAt, kMessageLength);
    }

    // A text field's content up to its 0xFF end byte (or all of it).
    std::string text(std::size_t at, std::size_t length) const;
    void setMessage(std::string_view text);
};
static_assert(sizeof(BatchRecord) == 227);

}  // namespace install
