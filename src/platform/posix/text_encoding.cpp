#include "platform/posix/text_encoding.h"

#include <iconv.h>
#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace platform {
namespace {

// The VT100 line-drawing character that stands for a box or block character of code page 437.
// Double lines have no line-drawing form of their own and are drawn single.
char lineDrawingFor(char32_t c) {
    struct Form {
        char32_t first, last;
        char acs;
    };
    static constexpr Form kForms[] = {
        {0x2500, 0x2500, 'q'}, {0x2550, 0x2550, 'q'}, {0x2502, 0x2502, 'x'}, {0x2551, 0x2551, 'x'},
        {0x250C, 0x250C, 'l'}, {0x2552, 0x2554, 'l'}, {0x2510, 0x2510, 'k'}, {0x2555, 0x2557, 'k'},
        {0x2514, 0x2514, 'm'}, {0x2558, 0x255A, 'm'}, {0x2518, 0x2518, 'j'}, {0x255B, 0x255D, 'j'},
        {0x251C, 0x251C, 't'}, {0x255E, 0x2560, 't'}, {0x2524, 0x2524, 'u'}, {0x2561, 0x2563, 'u'},
        {0x252C, 0x252C, 'w'}, {0x2564, 0x2566, 'w'}, {0x2534, 0x2534, 'v'}, {0x2567, 0x2569, 'v'},
        {0x253C, 0x253C, 'n'}, {0x256A, 0x256C, 'n'}, {0x2588, 0x2588, '0'}, {0x2591, 0x2593, 'a'},
        {0x00B7, 0x00B7, '~'}, {0x2219, 0x2219, '~'}, {0x00B0, 0x00B0, 'f'}, {0x00B1, 0x00B1, 'g'},
        {0x2264, 0x2264, 'y'}, {0x2265, 0x2265, 'z'}, {0x03C0, 0x03C0, '{'}, {0x00A3, 0x00A3, '}'},
        {0x2191, 0x2191, '-'}, {0x2193, 0x2193, '.'}, {0x2190, 0x2190, ','}, {0x2192, 0x2192, '+'},
        {0x25BA, 0x25BA, '+'}, {0x25C4, 0x25C4, ','}, {0x25B2, 0x25B2, '-'}, {0x25BC, 0x25BC, '.'},
    };
    for (const auto& form : kForms)
        if (c >= form.first && c <= form.last) return form.acs;
    return 0;
}

// Converts with iconv; empty when the text has no form in the target.
std::string convert(iconv_t converter, const std::string& text) {
    std::string in = text;
    char out[16];
    char* inPointer = in.data();
    char* outPointer = out;
    std::size_t inLeft = in.size(), outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) ==
        static_cast<std::size_t>(-1))
        return "";
    return std::string(out, static_cast<std::size_t>(outPointer - out));
}

}  // namespace

bool speaksUtf8(std::string_view codeset) {
    return codeset == "UTF-8" || codeset == "utf8" || codeset == "ANSI_X3.4-1968" ||
           codeset == "ASCII" || codeset == "US-ASCII" || codeset.empty();
}

std::optional<LegacyEncoding> legacyEncoding(const std::string& codeset, const LineDrawing& acs) {
    iconv_t toTerminal = iconv_open(codeset.c_str(), "UTF-8");
    if (toTerminal == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    iconv_t fromTerminal = iconv_open("UTF-8", codeset.c_str());
    if (fromTerminal == reinterpret_cast<iconv_t>(-1)) {
        iconv_close(toTerminal);
        return std::nullopt;
    }
    LegacyEncoding encoding;
    for (int b = 0; b < 256; ++b) {
        const char32_t c = cp437::toUnicode(static_cast<std::uint8_t>(b));
        std::string utf8;
        utf8::append(utf8, c);
        std::string glyph = convert(toTerminal, utf8);
        if (glyph.empty()) {
            const char vt100 = lineDrawingFor(c);
            const auto at = vt100 == 0 ? std::string::npos : acs.pairs.find(vt100);
            if (at != std::string::npos && at % 2 == 0 && at + 1 < acs.pairs.size() &&
                !acs.enter.empty())
                glyph = acs.enter + acs.pairs[at + 1] + acs.leave;
            else
                glyph = "?";
        }
        encoding.glyphs[static_cast<std::size_t>(b)] = glyph;
    }
    for (int b = 0x80; b < 0x100; ++b) {
        // A typed byte stands for one character beyond ASCII, or for none.
        const std::string character = convert(fromTerminal, std::string(1, static_cast<char>(b)));
        if (character.size() < 2) continue;
        const utf8::Sequence sequence = utf8::decode(character);
        if (sequence.status == utf8::Sequence::Status::kCharacter &&
            sequence.length == character.size())
            encoding.typed[static_cast<std::size_t>(b - 0x80)] =
                cp437::fromUnicode(sequence.character);
    }
    iconv_close(toTerminal);
    iconv_close(fromTerminal);
    return encoding;
}

namespace {

// The locale name the environment gives the codeset by, as the C library picks it.
std::string_view localeName(const char* category) {
    for (const char* variable : {"LC_ALL", category, "LANG"})
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0')
            return value;
    return "";
}

// Whether a locale's name says UTF-8 ("de_DE.UTF-8@euro", "C.utf8").
bool namesUtf8(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return false;
    std::string codeset;
    for (const char c : name.substr(dot + 1, name.find('@', dot) - dot - 1))
        if (c != '-' && c != '_')
            codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return codeset == "utf8";
}

}  // namespace

std::string localeCodeset() {
    // A name that says UTF-8 answers without the locale's files: were it not installed, the
    // C library would fall back to the C locale, whose ASCII means UTF-8 here all the same.
    if (namesUtf8(localeName("LC_CTYPE"))) return "UTF-8";
    std::setlocale(LC_CTYPE, "");
    return nl_langinfo(CODESET);
}

void useSystemMessages() {
    // The categories a message needs (its language, and the codeset it is converted to) are
    // taken the first time one is needed, not at every start.
    static const bool taken = [] {
        std::setlocale(LC_CTYPE, "");
        std::setlocale(LC_MESSAGES, "");
        return true;
    }();
    (void)taken;
}

std::string inLocaleCodeset(std::string_view utf8) {
    const std::string codeset = localeCodeset();
    if (speaksUtf8(codeset)) return std::string(utf8);
    static const std::optional<LegacyEncoding> encoding = legacyEncoding(codeset, {});
    if (!encoding) return std::string(utf8);
    std::string out;
    constexpr char32_t kSun = 0x263C;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = utf8::next(utf8, at);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        const auto byte = cp437::fromUnicode(c);
        const std::string glyph = byte ? encoding->glyphs[*byte] : "?";
        out += glyph == "?" && c == kSun ? "*" : glyph;
    }
    return out;
}

}  // namespace platform
