// What TLV.EXE says to a machine it cannot run on, in the order it looks at the machine.
#include <gtest/gtest.h>

#include <string>

#include "dos32/start_checks.h"

namespace {

using dos32::StartFacts;

// Each case gives one set of machine facts with the message and exit status expected for it. Cases
// with two faults at once pin the order of the checks: CPU before virtual-8086 mode, DOS version
// before memory.
TEST(DosStart, RefusesWhatItCannotRunOn) {
    // The last two numbers are the paragraphs free and the paragraphs needed: 4000 free still
    // passes, 3999 does not.
    const StartFacts good{true, false, 5, 0, 5000, 4000};
    struct Case {
        const char* name;
        StartFacts facts;
        const char* message;  // nullptr: it runs
        int status;
    };
    // Changes a copy, so each case differs from the good machine only in the facts it names.
    auto with = [&good](auto change) {
        StartFacts f = good;
        change(f);
        return f;
    };
    // DOS gives its minor version in hundredths, so 3.3 is major 3, minor 30, and 3.20 is too old.
    // The messages end in '$', the terminator of the DOS print-string call, and it is part of the
    // comparison.
    const Case cases[] = {
        {"a 386 with DOS 5 and memory", good, nullptr, 0},
        {"a 286", with([](StartFacts& f) { f.cpu386 = false; }), "TLV needs a 386 or later.\r\n$",
         1},
        {"a 286 under EMM386 too: the CPU first",
         with([](StartFacts& f) { f.cpu386 = false, f.virtual8086 = true; }),
         "TLV needs a 386 or later.\r\n$", 1},
        {"EMM386", with([](StartFacts& f) { f.virtual8086 = true; }),
         "TLV cannot run in virtual-8086 mode (EMM386, a Windows DOS box): start DOS without "
         "it.\r\n$",
         1},
        {"DOS 3.20", with([](StartFacts& f) { f.dosMajor = 3, f.dosMinor = 20; }),
         "TLV needs DOS 3.3 or later.\r\n$", 1},
        {"DOS 2.11", with([](StartFacts& f) { f.dosMajor = 2, f.dosMinor = 11; }),
         "TLV needs DOS 3.3 or later.\r\n$", 1},
        {"DOS 3.30", with([](StartFacts& f) { f.dosMajor = 3, f.dosMinor = 30; }), nullptr, 0},
        {"old DOS and no memory: the version first",
         with([](StartFacts& f) { f.dosMajor = 3, f.dosMinor = 0, f.paragraphsFree = 0; }),
         "TLV needs DOS 3.3 or later.\r\n$", 1},
        {"one paragraph short", with([](StartFacts& f) { f.paragraphsFree = 3999; }),
         "Not enough memory to run TLV.\r\n$", dos32::kStatusNoMemory},
        {"just enough", with([](StartFacts& f) { f.paragraphsFree = 4000; }), nullptr, 0},
    };
    for (const Case& c : cases) {
        const auto verdict = dos32::checkStart(c.facts);
        // A machine that passes has no message; its status is not compared.
        if (!c.message) {
            EXPECT_EQ(verdict.message, nullptr) << c.name;
            continue;
        }
        // This has to stop the test on null, because the next line builds a std::string from the
        // pointer.
        ASSERT_NE(verdict.message, nullptr) << c.name;
        EXPECT_EQ(std::string(verdict.message), c.message) << c.name;
        EXPECT_EQ(verdict.status, c.status) << c.name;
    }
}

}  // namespace
