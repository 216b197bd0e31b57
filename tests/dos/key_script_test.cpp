// KEYFEED's key script: each line's items, the keys a US keyboard types, and the lines refused.
#include "dos/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keyfeed {
namespace {

struct Parsed {
    LineError error = LineError::kNone;
    std::vector<std::pair<Kind, uint16_t>> items;
    std::vector<std::string> names;
};

Parsed parse(const std::vector<std::string>& lines, unsigned capacity = 16) {
    std::vector<Item> items(capacity);
    char names[4][kNameCapacity] = {};
    Script script{items.data(), capacity, names, 4};
    Parsed parsed;
    for (const std::string& line : lines) {
        parsed.error = addLine(script, line.data(), static_cast<unsigned>(line.size()));
        if (parsed.error != LineError::kNone) break;
    }
    for (unsigned i = 0; i < script.count; ++i)
        parsed.items.emplace_back(items[i].kind, items[i].value);
    for (unsigned i = 0; i < script.nameCount; ++i) parsed.names.emplace_back(names[i]);
    return parsed;
}

constexpr Kind K = Kind::kKey, W = Kind::kWait, D = Kind::kDump, Q = Kind::kQuit;

struct Case {
    const char* line;
    std::vector<std::pair<Kind, uint16_t>> items;
};

TEST(KeyScript, EachLineGivesItsItems) {
    const Case cases[] = {
        {"t aZ", {{K, 0x1E61}, {K, 0x2C5A}}},
        {"t 1!", {{K, 0x0231}, {K, 0x0221}}},
        {"t a b", {{K, 0x1E61}, {K, 0x3920}, {K, 0x3062}}},  // spaces are typed
        {"t  x ", {{K, 0x3920}, {K, 0x2D78}, {K, 0x3920}}},  // all but the one after t
        {"t C:\\TLV",
         {{K, 0x2E43}, {K, 0x273A}, {K, 0x2B5C}, {K, 0x1454}, {K, 0x264C}, {K, 0x2F56}}},
        {"t \"~|?", {{K, 0x2822}, {K, 0x297E}, {K, 0x2B7C}, {K, 0x353F}}},
        {"t ", {}},
        {"k 3B00", {{K, 0x3B00}}},
        {"k 011b 1C0D  4900", {{K, 0x011B}, {K, 0x1C0D}, {K, 0x4900}}},
        {"k e0", {{K, 0x00E0}}},
        {"w 1092", {{W, 1092}}},
        {"w 0", {{W, 0}}},
        {"w 65535 ", {{W, 65535}}},
        {"d menu", {{D, 0}}},
        {"q", {{Q, 0}}},
        {"q  ", {{Q, 0}}},
        {"", {}},
        {"   ", {}},
        {"# a comment: k 3B00", {}},
        {"k 3B00\r", {{K, 0x3B00}}},  // a DOS line end
        {"  k 4800", {{K, 0x4800}}},
    };
    for (const Case& c : cases) {
        const Parsed parsed = parse({c.line});
        EXPECT_EQ(parsed.error, LineError::kNone) << c.line;
        EXPECT_EQ(parsed.items, c.items) << c.line;
    }
}

TEST(KeyScript, RefusesWhatItCannotPlay) {
    const std::pair<const char*, LineError> cases[] = {
        {"x 1", LineError::kUnknownItem},     {"t", LineError::kUnknownItem},
        {"tx", LineError::kUnknownItem},      {"k3B00", LineError::kUnknownItem},
        {"qq", LineError::kUnknownItem},      {"q 1", LineError::kUnknownItem},
        {"t caf\xE9", LineError::kUntypable}, {"t a\tb", LineError::kUntypable},
        {"k", LineError::kUnknownItem},       {"k ", LineError::kBadNumber},
        {"k 3B000", LineError::kBadNumber},   {"k 3G00", LineError::kBadNumber},
        {"w", LineError::kUnknownItem},       {"w 65536", LineError::kBadNumber},
        {"w -1", LineError::kBadNumber},      {"w 1 2", LineError::kBadNumber},
        {"w 1s", LineError::kBadNumber},      {"d ", LineError::kBadName},
        {"d NINECHARS", LineError::kBadName}, {"d ..\\AUTOEXEC", LineError::kBadName},
        {"d A.B", LineError::kBadName},       {"d C:X", LineError::kBadName},
    };
    for (const auto& [line, error] : cases) {
        const Parsed parsed = parse({line});
        EXPECT_EQ(parsed.error, error) << line;
        EXPECT_TRUE(parsed.items.empty()) << line;
        EXPECT_STRNE(describe(parsed.error), "fine") << line;
    }
}

TEST(KeyScript, DumpNamesAreKeptInCapitals) {
    const Parsed parsed = parse({"d menu", "k 1C0D", "d Rules-2", "d x_1 "});
    ASSERT_EQ(parsed.error, LineError::kNone);
    EXPECT_EQ(parsed.names, (std::vector<std::string>{"MENU", "RULES-2", "X_1"}));
    EXPECT_EQ(parsed.items,
              (std::vector<std::pair<Kind, uint16_t>>{{D, 0}, {K, 0x1C0D}, {D, 1}, {D, 2}}));
}

TEST(KeyScript, AFullTableRefusesTheItemThatDoesNotFit) {
    const Parsed items = parse({"t abc", "t de"}, 4);
    EXPECT_EQ(items.error, LineError::kFull);
    EXPECT_EQ(items.items.size(), 3u);  // the whole second line is refused
    const Parsed names = parse({"d A", "d B", "d C", "d D", "d E"});
    EXPECT_EQ(names.error, LineError::kFull);
    EXPECT_EQ(names.names.size(), 4u);
}

TEST(KeyScript, EveryPrintableCharacterHasAKeyAndOnlyThose) {
    for (int c = 0; c < 128; ++c) {
        const uint16_t key = keyOfCharacter(static_cast<char>(c));
        const bool printable = c >= 0x20 && c < 0x7F;
        EXPECT_EQ(key != 0, printable) << c;
        if (printable) {
            EXPECT_EQ(key & 0xFF, c);
        }
    }
    // Each key's two characters share its scan code.
    EXPECT_EQ(keyOfCharacter('[') >> 8, keyOfCharacter('{') >> 8);
    EXPECT_EQ(keyOfCharacter('\'') >> 8, 0x28);
    EXPECT_EQ(keyOfCharacter('m') >> 8, 0x32);
    EXPECT_EQ(keyOfCharacter('0') >> 8, 0x0B);
}

}  // namespace
}  // namespace keyfeed
