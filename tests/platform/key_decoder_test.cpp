/*
 * Feeds raw terminal bytes to a KeyDecoder and checks the DOS key codes that come out: an ordinary
 * key is one int, an extended key a 0 followed by its scan code. The larger tables run through
 * decode(), which makes a fresh decoder for each row, so no state passes between rows. Tests of
 * settings, timing or split input drive a decoder by hand, in the order configure, feed, flush,
 * take. flush() stands for the Escape delay running out and settles what an unfinished sequence
 * becomes. The last test checks the table of terminfo names instead.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/dos_keys.h"
#include "platform/posix/text_encoding.h"

namespace platform {
namespace {

// Gives one decoder all the bytes in a single feed, then takes keys until none is left. Without
// the flush a trailing lone ESC would still be held and missing from the result. The byte passed
// as erase must come out as 8.
std::vector<int> decode(std::string_view bytes, bool flush = true, std::uint8_t erase = 0x7F) {
    KeyDecoder decoder(erase);
    decoder.feed(bytes);
    if (flush) decoder.flush();
    std::vector<int> out;
    while (decoder.hasOutput()) out.push_back(decoder.take());
    return out;
}

// The leading 0 is what tells an extended key from a character: 84 alone would be the letter T,
// {0, 84} is Shift-F1.
std::vector<int> ext(int scan) {
    return {0, scan};
}

// The bytes are a std::string so that a row can hold a NUL, given with its length. The expected
// keys are the complete output, so one key too many fails as surely as one missing.
struct KeyCase {
    const char* name;
    std::string bytes;
    std::vector<int> dos;
};

// The number after the semicolon is one more than the sum of Shift 1, Alt 2 and Ctrl 4, so 5 means
// Ctrl. The scan codes of shifted function keys run in tens: Shift-F10 is 84 + 9 = 93, Ctrl-F7 is
// 94 + 6 = 100, Alt-F10 is 104 + 9 = 113.
TEST(KeyDecoder, XtermTmuxAndConsoleForms) {
    // Some literals are split because a hex escape takes in every hex digit after it: written in
    // one piece, ESC and the digit 1 would be a single escape, \x1b1.
    const std::vector<KeyCase> cases = {
        {"F1 xterm", "\x1bOP", ext(dos::kF1)},
        {"F4 xterm", "\x1bOS", ext(dos::kF4)},
        {"F1 linux", "\x1b[[A", ext(dos::kF1)},
        {"F5 linux", "\x1b[[E", ext(dos::kF5)},
        {"F5", "\x1b[15~", ext(dos::kF5)},
        {"F6", "\x1b[17~", ext(dos::kF6)},
        {"F7", "\x1b[18~", ext(dos::kF7)},
        {"F10", "\x1b[21~", ext(dos::kF10)},
        {"Shift-F1", "\x1b[1;2P", ext(84)},
        {"Shift-F10", "\x1b[21;2~", ext(93)},
        {"Ctrl-F1", "\x1b[1;5P", ext(94)},
        {"Ctrl-F7", "\x1b[18;5~", ext(100)},
        {"Alt-F1", "\x1b[1;3P", ext(104)},
        {"Alt-F10", "\x1b[21;3~", ext(113)},
        {"Shift-F1 linux", "\x1b[25~", ext(84)},
        {"Home xterm", "\x1b[H", ext(dos::kHome)},
        {"Home app", "\x1bOH", ext(dos::kHome)},
        {"Home tmux", "\x1b[1~", ext(dos::kHome)},
        {"End tmux", "\x1b[4~", ext(dos::kEnd)},
        {"End xterm", "\x1b[F", ext(dos::kEnd)},
        {"Up", "\x1b[A", ext(dos::kUp)},
        {"Up app", "\x1bOA", ext(dos::kUp)},
        {"Down", "\x1b[B", ext(dos::kDown)},
        {"Left", "\x1bOD", ext(dos::kLeft)},
        {"Right", "\x1b[C", ext(dos::kRight)},
        {"PgUp", "\x1b[5~", ext(dos::kPageUp)},
        {"PgDn", "\x1b[6~", ext(dos::kPageDown)},
        {"Ins", "\x1b[2~", ext(dos::kInsert)},
        {"Del", "\x1b[3~", ext(dos::kDelete)},
        {"Ctrl-Left", "\x1b[1;5D", ext(dos::kCtrlLeft)},
        {"Ctrl-Right", "\x1b[1;5C", ext(dos::kCtrlRight)},
        {"Ctrl-End", "\x1b[1;5F", ext(dos::kCtrlEnd)},
        {"Ctrl-Home", "\x1b[1;5H", ext(dos::kCtrlHome)},
        {"Ctrl-PgDn", "\x1b[6;5~", ext(dos::kCtrlPageDown)},
        {"Ctrl-PgUp", "\x1b[5;5~", ext(dos::kCtrlPageUp)},
        {"Shift-Up stays Up", "\x1b[1;2A", ext(dos::kUp)},
        {"Shift-Tab", "\x1b[Z", ext(dos::kShiftTab)},
        {"Tab", "\t", {9}},
        {"Enter", "\r", {13}},
        {"keypad Enter", "\x1bOM", {13}},
        {"Backspace", "\x7f", {8}},
        {"Ctrl-Backspace", "\x08", {127}},
        {"Alt-R", "\x1br", ext(dos::kAltR)},
        {"Alt-Shift-R", "\x1bR", ext(dos::kAltR)},
        {"Alt-1",
         "\x1b"
         "1",
         ext(120)},
        {"Ctrl-E", "\x05", {5}},
        {"letters", "aZ5+", {'a', 'Z', '5', '+'}},
        {"e acute", "\xC3\xA9", {0x82}},
        {"box char", "\xE2\x95\x90", {0xCD}},
        {"no cp437 form",
         "\xE2\x82\xAC"
         "a",
         {'a'}},
        {"a broken sequence drops only its lead",
         "\xE2"
         "a\xC3\xA9",
         {'a', 0x82}},
        {"even when the key after it is the last byte",
         "\xE2"
         "a",
         {'a'}},
        {"lone Escape", "\x1b", {27}},
        {"two Escapes", "\x1b\x1b", {27, 27}},
        {"unknown CSI dropped", "\x1b[200~x", {'x'}},
        {"NUL dropped", std::string("\0a", 2), {'a'}},
        {"keys back to back", "\x1b[A\x1b[B\r", {0, dos::kUp, 0, dos::kDown, 13}},
    };
    // Rows with dropped input have a plain key after it, to show that decoding goes on from the
    // right byte.
    for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.dos) << c.name;
}

// The terminal's answer to the cursor-style request is taken, whole or in pieces, never typed;
// an invalid answer is dropped, and Alt-Shift-P alone is still that key.
TEST(KeyDecoder, TheCursorStyleAnswer) {
    // The style is the number before the " q" of a valid answer, and stays empty for an invalid
    // answer or one about something else. The second row also splits the closing ESC and backslash
    // between two pieces.
    struct {
        const char* name;
        std::vector<std::string> pieces;
        std::vector<int> dos;
        std::optional<int> style;
    } cases[] = {
        {"whole", {"\x1bP1$r5 q\x1b\\x"}, {'x'}, 5},
        {"in pieces", {"a\x1bP1$", "r2 q\x1b", "\\b"}, {'a', 'b'}, 2},
        {"invalid", {"\x1bP0$r\x1b\\x"}, {'x'}, std::nullopt},
        {"another answer", {"\x1bP1$r0;1m\x1b\\x"}, {'x'}, std::nullopt},
        {"Alt-Shift-P", {"\x1bP"}, ext(25), std::nullopt},  // the scan code of P
    };
    for (const auto& c : cases) {
        KeyDecoder decoder;
        // There is no flush between the pieces, as that would end the wait in the middle of an
        // answer. The one after the last piece is needed for Alt-Shift-P: ESC P also begins an
        // answer, so only the end of the wait makes it a key.
        for (const auto& piece : c.pieces) decoder.feed(piece);
        decoder.flush();
        std::vector<int> out;
        while (decoder.hasOutput()) out.push_back(decoder.take());
        EXPECT_EQ(out, c.dos) << c.name;
        EXPECT_EQ(decoder.cursorStyleReport(), c.style) << c.name;
    }
}

// The keypad in application mode, rxvt's modifier forms and Alt as an ESC before a whole key.
TEST(KeyDecoder, KeypadRxvtAndEscPrefixedForms) {
    // An application keypad key is ESC O and its character plus 0x40: p is 0x70 and gives 0x30,
    // the digit 0, and M is 0x4D and gives 13. In rxvt's forms a final ^ means Ctrl, $ Shift and @
    // both. An ESC before a function key selects its Alt form, but before PgDn or Up it changes
    // nothing, and two ESCs before a plain x are Escape and then Alt-X.
    const std::vector<KeyCase> cases = {
        {"keypad 0", "\x1bOp", {'0'}},
        {"keypad 5", "\x1bOu", {'5'}},
        {"keypad 9", "\x1bOy", {'9'}},
        {"keypad +", "\x1bOk", {'+'}},
        {"keypad -", "\x1bOm", {'-'}},
        {"keypad *", "\x1bOj", {'*'}},
        {"keypad /", "\x1bOo", {'/'}},
        {"keypad .", "\x1bOn", {'.'}},
        {"keypad Enter", "\x1bOM", {13}},
        {"keypad numeric mode", "5+", {'5', '+'}},
        {"keypad 5, NumLock off, xterm and kitty", "\x1bOEx", {'x'}},
        {"keypad 5, NumLock off, normal cursor mode", "\x1b[Ex", {'x'}},
        {"keypad 5, NumLock off, Linux console", "\x1b[Gx", {'x'}},
        {"Shift-keypad 5, NumLock off", "\x1b[1;2Ex", {'x'}},
        {"Alt-keypad 5, NumLock off", "\x1b\x1bOEx", {'x'}},
        {"rxvt Ctrl-F1", "\x1b[11^", ext(dos::kCtrlF1)},
        {"rxvt Ctrl-F10", "\x1b[21^", ext(dos::kCtrlF1 + 9)},
        {"rxvt Ctrl-Shift-F1 is Ctrl-F1", "\x1b[11@", ext(dos::kCtrlF1)},
        {"rxvt Ctrl-PgUp", "\x1b[5^", ext(dos::kCtrlPageUp)},
        {"rxvt Ctrl-PgDn", "\x1b[6^", ext(dos::kCtrlPageDown)},
        {"rxvt Ctrl-Home", "\x1b[7^", ext(dos::kCtrlHome)},
        {"rxvt Ctrl-End", "\x1b[8^", ext(dos::kCtrlEnd)},
        {"rxvt Shift-PgUp stays PgUp", "\x1b[5$", ext(dos::kPageUp)},
        {"rxvt Home", "\x1b[7~", ext(dos::kHome)},
        {"rxvt Shift-Up stays Up", "\x1b[a", ext(dos::kUp)},
        {"rxvt Ctrl-Left", "\x1bOd", ext(dos::kCtrlLeft)},
        {"rxvt Ctrl-Right", "\x1bOc", ext(dos::kCtrlRight)},
        {"Alt-F1 as ESC and F1", "\x1b\x1b[11~", ext(dos::kAltF1)},
        {"Alt-F7 as ESC and F7", "\x1b\x1b[18~", ext(dos::kAltF1 + 6)},
        {"Alt-F1 as ESC and xterm F1", "\x1b\x1bOP", ext(dos::kAltF1)},
        {"Alt-Shift-F2 as ESC and xterm's", "\x1b\x1b[1;2Q", ext(dos::kAltF1 + 1)},
        {"Alt-PgDn as ESC and PgDn", "\x1b\x1b[6~", ext(dos::kPageDown)},
        {"Alt-Up as ESC and Up", "\x1b\x1b[A", ext(dos::kUp)},
        {"Escape then Escape", "\x1b\x1b", {27, 27}},
        {"Escape then a letter key", "\x1b\x1bx", {27, 0, 45}},
    };
    // Keypad 5 without NumLock gives no key at all, so only the x after it may appear; a tail left
    // undecoded would show up as extra keys.
    for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.dos) << c.name;
}

// The same bytes mean different keys here, which is why the decoder has to be told: 25~ is
// Shift-F1 by default but Shift-F3 under rxvt, where the numbering starts two earlier, at 23~.
TEST(KeyDecoder, RxvtShiftedFunctionKeysOnlyUnderRxvt) {
    struct RxvtCase {
        const char* bytes;
        std::vector<int> xterm, rxvt;
    };
    // In the last row the default decoder knows no key for 23~, so the ESC before it cannot be Alt
    // and comes out as Escape.
    const std::vector<RxvtCase> cases = {
        {"\x1b[23~", {}, ext(dos::kShiftF1)},
        {"\x1b[24~", {}, ext(dos::kShiftF1 + 1)},
        {"\x1b[25~", ext(dos::kShiftF1), ext(dos::kShiftF1 + 2)},
        {"\x1b[34~", ext(dos::kShiftF1 + 7), ext(dos::kShiftF1 + 9)},
        {"\x1b[23^", {}, ext(dos::kCtrlF1)},
        {"\x1b\x1b[23~", {27}, ext(dos::kAltF1)},
    };
    for (const auto& c : cases) {
        KeyDecoder rxvt;
        // Set before the feed, since a complete sequence is decoded as soon as its last byte
        // arrives.
        rxvt.useRxvtFunctionKeys();
        rxvt.feed(c.bytes);
        rxvt.flush();
        std::vector<int> out;
        while (rxvt.hasOutput()) out.push_back(rxvt.take());
        EXPECT_EQ(out, c.rxvt) << c.bytes + 1;
        EXPECT_EQ(decode(c.bytes), c.xterm) << c.bytes + 1;
    }
}

TEST(KeyDecoder, EscapeWaitsForTheDelayButAltDoesNot) {
    KeyDecoder decoder;
    decoder.feed("\x1b");
    EXPECT_FALSE(decoder.hasOutput());
    // An ESC alone may still begin a longer sequence, so it is held; pending() is how a caller
    // learns that, though there is nothing to take yet.
    EXPECT_TRUE(decoder.pending());
    decoder.feed("r");  // at once: Alt-R
    ASSERT_TRUE(decoder.hasOutput());
    EXPECT_EQ(decoder.take(), 0);
    EXPECT_EQ(decoder.take(), dos::kAltR);

    decoder.feed("\x1b");
    // The decoder is told of the delay only by this call, so the test needs no real waiting.
    decoder.flush();  // the delay passed: Escape
    EXPECT_EQ(decoder.take(), 27);
    EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoder, ASplitSequenceIsHeldUntilComplete) {
    KeyDecoder decoder;
    // These bytes could still become Home (1~), F5 (15~) or a key with a modifier, so nothing may
    // come out yet. No flush follows: the final H alone completes the key.
    decoder.feed("\x1b[1");
    EXPECT_FALSE(decoder.hasOutput());
    decoder.feed(";5H");
    ASSERT_TRUE(decoder.hasOutput());
    EXPECT_EQ(decoder.take(), 0);
    EXPECT_EQ(decoder.take(), dos::kCtrlHome);
}

// What a long control sequence or device string turns into does not depend on how the
// terminal's bytes were split into reads: the same keys whole and one byte at a time, also when
// the end comes only after the longest length a sequence is waited for.
TEST(KeyDecoder, LongSequencesDecodeTheSameWholeOrByteByByte) {
    const std::string junk27(27, '\xff'), junk37(37, '\xa5'), text70(70, 'a');
    // The lengths lie around a limit of 32 bytes. In the first row ESC [ 2 5 and 27 junk bytes
    // make 31, the NUL is the 32nd and [ the 33rd; in the third, ESC [ and 29 digits make 31 and ~
    // is the 32nd.
    const std::string cases[] = {
        "\x1b[25" + junk27 + std::string("\0[", 2),  // a final byte as the 33rd
        "\x1b[" + junk37 + "6~&",
        "\x1b[" + std::string(29, '1') + "~x",  // a final byte as the 32nd: dropped whole
        "\x1bP" + text70 + "\x1b\\b",           // a device string longer than an answer
        "\x1bP1$r" + std::string(55, '2') + " q\x1b\\c",
    };
    for (const auto& bytes : cases) {
        KeyDecoder pieces;
        std::vector<int> byByte;
        // Keys are taken after each byte, to keep their order, but the flush waits for the end,
        // since one between bytes would count as a delay.
        for (const char c : bytes) {
            pieces.feed(std::string_view(&c, 1));
            while (pieces.hasOutput()) byByte.push_back(pieces.take());
        }
        pieces.flush();
        while (pieces.hasOutput()) byByte.push_back(pieces.take());
        EXPECT_EQ(decode(bytes), byByte) << testing::PrintToString(bytes);
    }
    // The comparison above would also pass if both ways were wrong alike, so this row is held to a
    // fixed result too.
    EXPECT_EQ(decode("\x1b[" + std::string(29, '1') + "~x"), std::vector<int>{'x'});
}

TEST(KeyDecoder, TheTerminalsEraseByteIsBackspace) {
    EXPECT_EQ(decode("\x08", true, 0x08), std::vector<int>{8});
    // The two bytes trade places: 0x7F now gives the 127 that 0x08 gives by default.
    EXPECT_EQ(decode("\x7f", true, 0x08), std::vector<int>{127});
}

TEST(KeyDecoder, TerminfoCannotTurnTheKeypadIntoFunctionKeys) {
    KeyDecoder decoder;
    decoder.addSequence("\x1bOu", DosKey::scan(dos::kF6));  // vt100's kf6
    decoder.feed("\x1bOu");
    ASSERT_TRUE(decoder.hasOutput());
    // The built-in keypad digit wins over the added entry; an F6 would have begun with 0.
    EXPECT_EQ(decoder.take(), '5');
}

// A terminal in an 8-bit codeset (here Latin-1, the tables from iconv) types one byte a
// character: each is the code page 437 byte of that character, or nothing, and never the start
// of UTF-8; escape sequences are what they always are.
TEST(KeyDecoder, EightBitCodesetBytesAreThatCodesetsCharacters) {
    const auto latin1 = legacyEncoding("ISO-8859-1", LineDrawing{});
    ASSERT_TRUE(latin1);
    KeyDecoder decoder;
    // Set before the first byte: read as UTF-8, C3 A9 would give a second 0x82.
    decoder.useEightBitCodeset(latin1->typed);
    decoder.feed("\xE9\xA3\xC3\xA9\xA4z\x1bOP");
    decoder.flush();
    std::vector<int> out;
    while (decoder.hasOutput()) out.push_back(decoder.take());
    // é, £, then Ã and © (UTF-8's é read as Latin-1: neither in code page 437), ¤ (none), z, F1
    EXPECT_EQ(out, (std::vector<int>{0x82, 0x9C, 'z', 0, dos::kF1}));
}

TEST(KeyDecoder, TerminfoSequencesAreAdded) {
    KeyDecoder decoder;
    // By default these bytes are Ctrl-F1, as a table above shows, so a plain F1 here proves that
    // an added entry replaces the built-in meaning.
    decoder.addSequence("\x1b[11^", DosKey::scan(dos::kF1));  // an rxvt-style entry
    decoder.feed("\x1b[11^");
    ASSERT_TRUE(decoder.hasOutput());
    EXPECT_EQ(decoder.take(), 0);
    EXPECT_EQ(decoder.take(), dos::kF1);
}

}  // namespace
}  // namespace platform

namespace platform::keys {
namespace {

// ncurses numbers F1-F12, then their Shift, Control, Control-Shift and Alt forms in groups of
// twelve; a DOS key has ten of each and no Control-Shift form, so those names stay unread.
TEST(TerminfoKeys, TheFunctionKeyNamesAsNcursesNumbersThem) {
    std::map<std::string, DosKey> byName;
    for (const TerminfoKey& key : terminfoKeys()) {
        // emplace leaves an existing entry alone and reports false, so a capability listed twice
        // fails here.
        EXPECT_TRUE(byName.emplace(key.name(), key.key).second) << key.name() << " twice";
    }
    struct Case {
        const char* capability;
        int scan;  // 0: not read
    };
    // The number is the group's start plus the key: kf22 is 12 + 10, Shift-F10, and kf49 is 48 +
    // 1, Alt-F1. kf11 and kf59 would be an F11, and kf37 is the first of the Control-Shift group.
    const Case cases[] = {
        {"kf1", dos::kF1},
        {"kf10", dos::kF10},
        {"kf11", 0},
        {"kf13", dos::kShiftF1},
        {"kf22", dos::kShiftF1 + 9},
        {"kf25", dos::kCtrlF1},
        {"kf34", dos::kCtrlF1 + 9},
        {"kf37", 0},
        {"kf49", dos::kAltF1},
        {"kf58", dos::kAltF1 + 9},
        {"kf59", 0},
        {"kcuu1", dos::kUp},
        {"kPRV5", dos::kCtrlPageUp},
        {"kcbt", dos::kShiftTab},
    };
    for (const Case& c : cases) {
        const auto found = byName.find(c.capability);
        // Names that must be absent are settled first, and a missing one is reported without
        // ending the loop, so found is dereferenced only when it points to an entry.
        if (c.scan == 0) {
            EXPECT_EQ(found, byName.end()) << c.capability;
        } else if (found == byName.end()) {
            ADD_FAILURE() << c.capability << " missing";
        } else {
            EXPECT_TRUE(found->second.extended) << c.capability;
            EXPECT_EQ(found->second.code, c.scan) << c.capability;
        }
    }
    // Looked up apart from the table, whose rows expect either an extended key or none.
    EXPECT_EQ(byName.count("kent"), 1u);
}

}  // namespace
}  // namespace platform::keys
