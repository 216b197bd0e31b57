// The main program on the headless platform: start-up, the menu and its choices.
#include "shell/program.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/dos_keys.h"
#include "support/golden_screen.h"
#include "support/program_probe.h"
#include "support/temp_home.h"

namespace shell {
namespace {

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override { drive.companions("TOLVANE"); }
    platform::Headless& host(const std::string& workingDirectory = "TOLVANE") {
        if (!host_) {
            host_ =
                std::make_unique<platform::Headless>(drive.drives(), drive.path(workingDirectory));
            host_->clock.set(1992, 1, 25, 10, 15, 0);
        }
        return *host_;
    }
    int run(std::string_view argument = "") {
        program_ = std::make_unique<Program>(host().platform);
        return program_->TLV(argument);
    }
    std::string row(int r) { return host().display.text(r); }

    testing_support::TempDrive drive;
    std::unique_ptr<platform::Headless> host_;
    std::unique_ptr<Program> program_;
};

TEST_F(ProgramTest, EscapeLeavesTheMenuOnAClearScreen) {
    host().keyboard.byte(dos::kEscape);
    EXPECT_EQ(run(), 0);
    // The last frame before leaving was the menu; leaving clears the screen.
    for (int r = 1; r <= platform::kVisibleRows; ++r) EXPECT_EQ(row(r), std::string(80, ' ')) << r;
}

// Every cell and colour of the menu, the clock line (format 5) and the palette, as the menu
// waits for a choice.
TEST_F(ProgramTest, TheMenuAsItIsLaidOut) {
    host().keyboard.pause(std::chrono::seconds(1));
    EXPECT_THROW(run(), platform::TerminalGone);  // stopped while the menu waits
    testing_support::expectGoldenScreen(host().display, "main_menu");
}

TEST_F(ProgramTest, EndingChoices) {
    struct Case {
        const char* name;
        std::function<void(platform::HeadlessKeyboard&)> keys;
    };
    const Case cases[] = {
        {"x", [](auto& k) { k.type("x"); }},
        {"X", [](auto& k) { k.type("X"); }},
        {"Escape", [](auto& k) { k.byte(dos::kEscape); }},
        {"cursor keys first", [](auto& k) { k.key(dos::kUp).key(dos::kPageDown).type("x"); }},
        {"Enter with the empty choice", [](auto& k) { k.byte(dos::kEnter).byte(dos::kEscape); }},
    };
    for (const auto& c : cases) {
        host_.reset();
        c.keys(host().keyboard);
        EXPECT_EQ(run(), 0) << c.name;
        EXPECT_TRUE(host().keyboard.empty()) << c.name;
        EXPECT_EQ(host().console.beeps(), 0) << c.name;
    }
}

TEST_F(ProgramTest, AnInvalidChoiceBeepsAndStaysUntilAValidOne) {
    host()
        .keyboard.type("q")
        .key(dos::kF5)
        .byte(dos::kEscape)
        .type("5")
        .byte(dos::kEscape)
        .byte(dos::kEscape);
    EXPECT_EQ(run(), 0);
    // q beeps, F5 and Escape beep again while Q stands, 5 opens the rules screen (left with
    // Escape), then Escape ends.
    EXPECT_EQ(host().console.beeps(), 3);
}

TEST_F(ProgramTest, TheInvalidCharacterIsShownInCapitals) {
    host().keyboard.type("q");
    EXPECT_THROW(run(), platform::TerminalGone);
    EXPECT_EQ(host().display.text(14, 39, 39), "Q");
}

TEST_F(ProgramTest, StartUpArguments) {
    // 5: the rules screen comes first, then the menu.
    host().keyboard.byte(dos::kEscape).byte(dos::kEscape);
    EXPECT_EQ(run("5"), 0);
    EXPECT_EQ(host().console.beeps(), 0);

    host_.reset();
    host().keyboard.pause(std::chrono::seconds(1));
    EXPECT_THROW(run("  q"), platform::TerminalGone);
    EXPECT_EQ(host().console.beeps(), 1);
    EXPECT_EQ(host().display.text(4, 21, 28), "TOLVANE!");

    host_.reset();
    host().keyboard.byte(dos::kEscape);
    EXPECT_EQ(run("X"), 0);  // X given at start-up ends nothing by itself
    EXPECT_TRUE(host().keyboard.empty());
}

TEST_F(ProgramTest, ChoiceFiveAndF5OpenTheRulesScreen) {
    for (bool functionKey : {false, true}) {
        host_.reset();
        if (functionKey)
            host().keyboard.key(dos::kF5);
        else
            host().keyboard.type("r");
        host().keyboard.pause(std::chrono::seconds(1));
        EXPECT_THROW(run(), platform::TerminalGone);
        EXPECT_EQ(host().display.text(2, 19, 60), "  Daylight Savings Time - Define Rules    ");
    }
}

TEST_F(ProgramTest, AMissingCityFileStopsTheStartUp) {
    std::filesystem::remove(drive.path("TOLVANE/cityzone.db"));
    EXPECT_EQ(run(), 2);
    const std::string& out = host().console.written();
    const std::string slot = "C:\\TOLVANE\\cityzone.db" + std::string(80 - 22, '\0');
    EXPECT_EQ(out, "Cannot Find: " + slot + "\r\n" + std::string(kMustRunFromHome) + "\a\r\n");
    EXPECT_EQ(host().display.presents(), 0);  // the screen was never touched
}

TEST_F(ProgramTest, AMissingFolderGivesPathNotFound) {
    // The working directory vanished: the path of every companion file is gone.
    auto& h = host("TOLVANE/GONE");
    EXPECT_EQ(run(), 3);
    EXPECT_NE(h.console.written().find("C:\\TOLVANE\\GONE\\zone-fix.com"), std::string::npos);
}

TEST_F(ProgramTest, HomeDirectoryAndPathSlots) {
    host().keyboard.byte(dos::kEscape);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ProgramProbe::homeDirectory(*program_), "C:\\TOLVANE");
    const auto& paths = ProgramProbe::installPaths(*program_);
    using rules::PathSlot;
    EXPECT_EQ(paths.path(PathSlot::kZoneFix), "C:\\TOLVANE\\zone-fix.com");
    EXPECT_EQ(paths.path(PathSlot::kProgram), "C:\\TOLVANE\\tlv.exe");
    EXPECT_EQ(paths.path(PathSlot::kDayKeep), "C:\\TOLVANE\\daykeep.com");
    EXPECT_EQ(paths.path(PathSlot::kPreview), "C:\\TOLVANE\\preview.bat");
    EXPECT_EQ(paths.path(PathSlot::kMark), "");
    EXPECT_EQ(paths.path(PathSlot::kCityTable), "C:\\TOLVANE\\cityzone.db");
    EXPECT_EQ(paths.bytes[14 + 80 * 5 + 22], 0);
}

TEST_F(ProgramTest, HomeAtTheRootAndInALongDirectory) {
    drive.companions("");
    host_ = std::make_unique<platform::Headless>(drive.drives(), drive.root());
    host().keyboard.byte(dos::kEscape);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ProgramProbe::homeDirectory(*program_), "C:\\");
    EXPECT_EQ(ProgramProbe::installPaths(*program_).path(rules::PathSlot::kCityTable),
              "C:\\cityzone.db");

    const std::string deep = "A123456789/B123456789/C123456789/D123456789/E123456789/F123456789";
    drive.companions(deep);
    host_ = std::make_unique<platform::Headless>(drive.drives(), drive.path(deep));
    host().keyboard.byte(dos::kEscape);
    const int status = run();
    // 66 characters do not fit in the 61 the home directory keeps: the cut path is not there.
    EXPECT_EQ(ProgramProbe::homeDirectory(*program_).size(), 64u);
    EXPECT_EQ(ProgramProbe::homeDirectory(*program_),
              "C:\\A123456789\\B123456789\\C123456789\\D123456789\\E123456789\\F12345");
    EXPECT_EQ(status, 3);
}

}  // namespace
}  // namespace shell
