// The batch file editor on files in a temporary folder mapped as C:.
#include "install/tz_batins.h"

#include <gtest/gtest.h>

#include "install/tz_instl2.h"
#include "support/faulty_files.h"
#include "support/temp_home.h"

namespace install {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A literal passed here ends at its first NUL, so expected text with NULs inside has to arrive as
// a std::string built with an explicit length.
Bytes bytes(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// What a successful edit adds, directly after the file's first line. The directory in it has to
// match the slot one path that BatchBench gives to buildLines. The record holds the prompt line as
// "call ...", while in the file it stands behind "REM ".
const std::string kInserted =
    "set tz=Standard\r\n"
    "C:\\TARNWELL\\zone-fix C:\\TARNWELL\r\n"
    "if errorlevel 1 set tz=Daylight\r\n"
    "REM call C:\\TARNWELL\\zprompt\r\n"
    "rem If you like the PROMPT in the DEMO, then remove the \"REM \" in the above line.\r\n";

// A drive, a file system over it that can be told to fail, and a record ready for TZBATINS. Each
// case builds its own bench, so no backup or message carries over from one case to the next.
struct BatchBench {
    BatchBench() : files(drive.drives(), drive.root()) {
        // The blanks go in first: filling later would wipe out the name and the built lines, and
        // message() relies on blanks after its text.
        std::fill(record.bytes.begin(), record.bytes.end(), ' ');
        setName("c:\\autoexec.bat");
        TzInstl2::buildLines("C:\\TARNWELL\\zone-fix.com", record);
    }
    // Blanking the field first removes the tail of a longer earlier name: "c:\config.sys" laid
    // over "c:\autoexec.bat" would otherwise read "c:\config.sysat". The copy does not check the
    // length, so the name has to fit the field.
    void setName(std::string_view name) {
        auto field = record.name();
        std::fill(field.begin(), field.end(), ' ');
        std::copy(name.begin(), name.end(), field.begin());
    }
    // The message runs from kMessageAt to the end of the record. If it is all blanks,
    // find_last_not_of gives npos, adding 1 wraps to 0, and the result is an empty string.
    std::string message() const {
        std::string m(record.bytes.begin() + BatchRecord::kMessageAt, record.bytes.end());
        return m.substr(0, m.find_last_not_of(' ') + 1);
    }
    // Declared before files, whose constructor takes its drives and root from this member.
    testing_support::TempDrive drive;
    platform::FaultyFiles files;
    BatchRecord record;
};

TEST(BatchEditor, FilesAndWhatBecomesOfThem) {
    struct Case {
        const char* name;
        std::string old;
        std::string edited;
    };
    const std::string first200(200, 'x');
    // The first line ends at the first LF, however far in, and comes out ending in CR LF even if
    // it had a bare LF. Without an LF the whole file is the first line, so the CR-only case ends
    // in CR CR LF before the insertion, and an empty file gets a line end of its own. Everything
    // after the first line stays byte for byte, including NULs, blanks, bare LFs and the
    // end-of-file byte.
    const std::vector<Case> cases = {
        {"three lines ending in CR LF", "@ECHO OFF\r\nPATH C:\\DOS\r\nPROMPT $P$G\r\n",
         "@ECHO OFF\r\n" + kInserted + "PATH C:\\DOS\r\nPROMPT $P$G\r\n"},
        {"ending in CR LF and the end-of-file byte",
         "@ECHO OFF\r\nPATH C:\\DOS\r\nPROMPT $P$G\r\n\x1A",
         "@ECHO OFF\r\n" + kInserted + "PATH C:\\DOS\r\nPROMPT $P$G\r\n\x1A"},
        {"no line end at all", "@ECHO OFF", "@ECHO OFF\r\n" + kInserted},
        {"a first line of 200 characters", first200 + "\r\nPATH C:\\DOS\r\n",
         first200 + "\r\n" + kInserted + "PATH C:\\DOS\r\n"},
        {"trailing blanks on the last line", "@ECHO OFF\r\nPROMPT $P$G   ",
         "@ECHO OFF\r\n" + kInserted + "PROMPT $P$G   "},
        {"only LF", "@ECHO OFF\nPATH C:\\DOS\n", "@ECHO OFF\r\n" + kInserted + "PATH C:\\DOS\n"},
        {"only CR", "@ECHO OFF\rPATH\r", "@ECHO OFF\rPATH\r\r\n" + kInserted},
        {"NUL bytes", std::string("@ECHO\0OFF\r\nX\0\r\n", 15),
         std::string("@ECHO\0OFF\r\n", 11) + kInserted + std::string("X\0\r\n", 4)},
        {"an empty file", "", "\r\n" + kInserted},
        {"a CR LF beyond 256 bytes", std::string(300, 'y') + "\r\nZ",
         std::string(300, 'y') + "\r\n" + kInserted + "Z"},
    };
    for (const auto& c : cases) {
        BatchBench b;
        b.drive.write("autoexec.bat", c.old);
        EXPECT_EQ(TZBATINS(b.files, b.record), 0) << c.name;
        EXPECT_EQ(b.drive.read("autoexec.bat"), bytes(c.edited)) << c.name;
        // The backup has to hold the file as it was before the edit, not the edited text.
        EXPECT_EQ(b.drive.read("autoexec.DAY"), bytes(c.old)) << c.name;
        EXPECT_EQ(b.message(), "(c:\\autoexec.BAT Has Been Backed-Up to c:\\autoexec.DAY)")
            << c.name;
    }
}

// Refused whatever error the backup's name gives: 80 on Linux, 5 in DOS, where a name that
// exists and a folder that cannot be written answer alike.
TEST(BatchEditor, ASecondRunIsRefused) {
    for (const bool dos : {false, true}) {
        BatchBench b;
        if (dos) b.files.answerAsDos();
        b.drive.write("autoexec.bat", "@ECHO OFF\r\n");
        ASSERT_EQ(TZBATINS(b.files, b.record), 0);
        // After the first run the file holds the added lines and differs from its backup; that
        // difference is what makes the next run a refusal and not the finishing of an interrupted
        // edit.
        const auto once = b.drive.read("autoexec.bat");
        EXPECT_EQ(TZBATINS(b.files, b.record), kBackupExists) << dos;
        EXPECT_EQ(b.message(),
                  "c:\\autoexec.DAY Already Exists, You've Probably Done This File Previously.")
            << dos;
        EXPECT_EQ(b.drive.read("autoexec.bat"), once) << dos;
    }
}

// A backup that cannot be made where none exists is no second run: its own message and error.
TEST(BatchEditor, ABackupThatCannotBeMadeIsNoSecondRun) {
    BatchBench b;
    b.files.answerAsDos();
    b.drive.write("autoexec.bat", "@ECHO OFF\r\n");
    // The fault gives the same error that an existing backup gives in DOS mode, so the error alone
    // cannot decide. No backup is there, and the caller gets the error itself instead of
    // kBackupExists.
    b.files.injectFault(platform::FileOperation::kCreate, platform::dos_error::kAccessDenied);
    EXPECT_EQ(TZBATINS(b.files, b.record), platform::dos_error::kAccessDenied);
    EXPECT_EQ(b.message(),
              "c:\\autoexec.DAY cannot be made (read-only folder?); the file is unchanged.");
    EXPECT_EQ(b.drive.read("autoexec.bat"), bytes("@ECHO OFF\r\n"));
}

TEST(BatchEditor, AMissingFile) {
    BatchBench b;
    // The status tells the two failures apart: 18 when the folder exists but the file does not, 3
    // when the folder itself is missing.
    EXPECT_EQ(TZBATINS(b.files, b.record), 18);
    EXPECT_EQ(b.message(), "c:\\autoexec.BAT Cannot be Found, Please Verify File Name.");
    b.setName("c:\\nowhere\\x.bat");
    EXPECT_EQ(TZBATINS(b.files, b.record), 3);
}

TEST(BatchEditor, TooLarge) {
    BatchBench b;
    // One byte over the limit. The refusal comes without leaving a backup, so the name stays free.
    b.drive.write("autoexec.bat", std::string(32768, 'a'));
    EXPECT_EQ(TZBATINS(b.files, b.record), kTooLarge);
    EXPECT_EQ(b.message(), "c:\\autoexec.BAT is too large to edit, please add manually.");
    EXPECT_FALSE(b.drive.exists("autoexec.DAY"));
    BatchBench exactly;
    // The largest size accepted. The limit applies to the old file; the edited one is longer by
    // the added lines and may pass it.
    exactly.drive.write("autoexec.bat", std::string(32767, 'a'));
    EXPECT_EQ(TZBATINS(exactly.files, exactly.record), 0);
    EXPECT_EQ(exactly.drive.read("autoexec.DAY").size(), 32767u);
}

TEST(BatchEditor, EverythingFromTheFirstDotBecomesBat) {
    BatchBench b;
    // The extension given is dropped, so config.sys need not exist: the file edited is config.BAT
    // and its backup is config.DAY.
    b.setName("c:\\config.sys");
    b.drive.write("config.BAT", "REM\r\n");
    EXPECT_EQ(TZBATINS(b.files, b.record), 0);
    EXPECT_EQ(b.message(), "(c:\\config.BAT Has Been Backed-Up to c:\\config.DAY)");
    EXPECT_EQ(b.drive.read("config.BAT"), bytes("REM\r\n" + kInserted));
}

TEST(BatchEditor, ABackupThatCannotBeReadGivesTheNameBack) {
    BatchBench b;
    b.drive.write("autoexec.bat", "@ECHO OFF\r\n");
    // The edit needs the old contents, so a failed read has to undo the backup step: the file is
    // back under its own name and the backup's name is free.
    b.files.injectFault(platform::FileOperation::kRead);
    EXPECT_NE(TZBATINS(b.files, b.record), 0);
    b.files.clearFaults();
    EXPECT_EQ(b.drive.read("autoexec.bat"), bytes("@ECHO OFF\r\n"));
    EXPECT_FALSE(b.drive.exists("autoexec.DAY"));
    EXPECT_NE(b.message().find("is unchanged"), std::string::npos);
}

TEST(BatchEditor, AFailedWriteKeepsTheOldFile) {
    // Three points at which writing the new file can fail. Each has to give a nonzero status and
    // leave the old bytes under the file's own name.
    for (auto op : {platform::FileOperation::kCreate, platform::FileOperation::kWrite,
                    platform::FileOperation::kFlush}) {
        BatchBench b;
        b.drive.write("autoexec.bat", "@ECHO OFF\r\n");
        b.files.injectFault(op);
        EXPECT_NE(TZBATINS(b.files, b.record), 0);
        b.files.clearFaults();
        EXPECT_EQ(b.drive.read("autoexec.bat"), bytes("@ECHO OFF\r\n"));
        EXPECT_NE(b.message().find("unchanged"), std::string::npos) << b.message();
        // No backup is left behind, so the edit can be done once the disk lets it.
        EXPECT_FALSE(b.drive.exists("autoexec.DAY"));
        // The same record serves again after a failure, which shows that neither it nor the folder
        // keeps anything that blocks a retry.
        EXPECT_EQ(TZBATINS(b.files, b.record), 0) << b.message();
    }
}

// Positions count from 1. A position on a character that is neither blank nor NUL stays put;
// otherwise it moves left to the start of the run of blanks and NULs it stands in. In "ABC" with
// seven blanks, 10 becomes 4, and in four blanks 4 becomes 1, never 0.
TEST(BatchEditor, Backscan) {
    struct Case {
        std::string text;
        std::int16_t start, result;
    };
    const Case cases[] = {{"ABC       ", 10, 4}, {"ABC", 3, 3},
                          {"    ", 4, 1},        {std::string("AB\0\0", 4), 4, 3},
                          {"A B ", 4, 4},        {"A B ", 3, 3}};
    for (const auto& c : cases) {
        std::int16_t position = c.start;
        // The span takes its length from the string's size, so the case with NULs is passed whole.
        BACKSCAN(position,
                 std::span(reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size()));
        EXPECT_EQ(position, c.result) << c.text;
    }
}

TEST(BatchEditor, StatementAndPromptFromSlotOne) {
    BatchRecord record;
    TzInstl2::buildLines("C:\\TARNWELL\\zone-fix.com", record);
    EXPECT_EQ(record.text(BatchRecord::kStatementAt, 63), "C:\\TARNWELL\\zone-fix C:\\TARNWELL");
    // The statement is 32 characters long, so offset 32 is the byte right after it, where the 0xFF
    // end mark belongs.
    EXPECT_EQ(record.bytes[BatchRecord::kStatementAt + 32], 0xFF);
    EXPECT_EQ(record.text(BatchRecord::kPromptAt, 63), "call C:\\TARNWELL\\zprompt");
}

}  // namespace
}  // namespace install

namespace install {
namespace {

// An edit cut short (the backup made, the file not yet replaced) is finished by the next F1;
// a backup of a file edited before, or one that is not the file's copy, still refuses.
TEST(BatchEditor, AnInterruptedEditIsFinished) {
    const std::string old = "@ECHO OFF\r\nPATH C:\\DOS\r\n";
    const std::string edited = "@ECHO OFF\r\n" + kInserted + "PATH C:\\DOS\r\n";
    struct Case {
        const char* what;
        std::string file, backup;
        int status;
        std::string fileAfter;
    };
    // What decides is whether the backup equals the present file. Equal means nothing has been
    // inserted yet, so the edit goes on with that backup; any difference refuses and leaves the
    // file alone.
    const Case cases[] = {
        {"the backup a copy of the file, no lines yet", old, old, 0, edited},
        {"the file edited before", edited, old, kBackupExists, edited},
        {"a backup of something else", old, "@ECHO OFF\r\n", kBackupExists, old},
    };
    for (const bool dos : {false, true})
        for (const auto& c : cases) {
            BatchBench b;
            if (dos) b.files.answerAsDos();
            b.drive.write("autoexec.bat", c.file);
            b.drive.write("autoexec.DAY", c.backup);
            EXPECT_EQ(TZBATINS(b.files, b.record), c.status) << c.what << dos;
            EXPECT_EQ(b.drive.read("autoexec.bat"), bytes(c.fileAfter)) << c.what << dos;
            // The backup stays as it was in all three cases, also when the edit is finished from
            // it.
            EXPECT_EQ(b.drive.read("autoexec.DAY"), bytes(c.backup)) << c.what << dos;
            if (c.status == 0) {
                EXPECT_EQ(b.message(), "(c:\\autoexec.BAT Has Been Backed-Up to c:\\autoexec.DAY)")
                    << c.what << dos;
            }
        }
}

// The statement and the prompt line come from the installation directory taken apart at its
// last backslash: a directory whose name holds "zone-", in either case, is only a name.
TEST(StartupStatement, IsBuiltFromTheDirectoryOfSlotOne) {
    struct Case {
        const char* slotOne;
        const char* statement;
        const char* prompt;
    };
    // In the root, the directory keeps its backslash as the argument ("C:\"), yet the prompt line
    // has only one before zprompt. A directory with a blank in its name is written without quotes.
    const Case cases[] = {
        {"C:\\TARNWELL\\zone-fix.com", "C:\\TARNWELL\\zone-fix C:\\TARNWELL",
         "call C:\\TARNWELL\\zprompt"},
        {"C:\\zone-x\\zone-fix.com", "C:\\zone-x\\zone-fix C:\\zone-x", "call C:\\zone-x\\zprompt"},
        {"C:\\ZONE-Y\\zone-fix.com", "C:\\ZONE-Y\\zone-fix C:\\ZONE-Y", "call C:\\ZONE-Y\\zprompt"},
        {"D:\\A\\zone-fix\\zone-fix.com", "D:\\A\\zone-fix\\zone-fix D:\\A\\zone-fix",
         "call D:\\A\\zone-fix\\zprompt"},
        {"C:\\zone-fix.com", "C:\\zone-fix C:\\", "call C:\\zprompt"},
        {"C:\\MY HOME\\zone-fix.com", "C:\\MY HOME\\zone-fix C:\\MY HOME",
         "call C:\\MY HOME\\zprompt"},
    };
    // Cuts a field at its 0xFF end mark. Without a mark the whole field comes back, padding
    // included, and the comparison fails.
    const auto ended = [](std::span<const std::uint8_t> field) {
        const std::string text(field.begin(), field.end());
        return text.substr(0, text.find('\xFF'));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slotOne);
        // statementFor returns the bare text; buildLines has to put the same text into the record,
        // followed by the end mark.
        EXPECT_EQ(TzInstl2::statementFor(c.slotOne), c.statement);
        BatchRecord record;
        std::fill(record.bytes.begin(), record.bytes.end(), ' ');
        TzInstl2::buildLines(c.slotOne, record);
        EXPECT_EQ(ended(record.statement()), c.statement);
        EXPECT_EQ(ended(record.prompt()), c.prompt);
    }
}

}  // namespace
}  // namespace install
