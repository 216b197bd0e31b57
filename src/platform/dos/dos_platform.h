// The DOS platform: the program's interfaces over the PC itself. Text memory at B800h (B000h
// on a monochrome adapter) written directly, the palette, border and cursor through INT 10h,
// keys through INT 16h, the clock and files through INT 21h, the environment from the PSP.
// Built only into TLV.EXE (its calls go through the 32-bit start's real-mode switch).
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/commands.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/video_console.h"

namespace platform {

class DosDisplay : public Display {
  public:
    int videoType() override;
    void setTextMode() override;
    void present() override;
    bool hasTextScreen() override;
    // The screen as DOS should find it: cleared, the default palette, a black border, the
    // cursor at the top in the shape it had when the program started, blinking back on; the
    // video mode stays.
    void restore();
    bool taken() const { return taken_; }

  private:
    bool monochrome();
    bool taken_ = false;
    // The cursor's scan lines as DOS had them before the program set the mode (INT 10h 03h).
    std::uint16_t foundShape_ = 0;
    bool shapeFound_ = false;
    // What the adapter shows now, so that present() changes only what differs.
    std::array<std::uint8_t, 16> shownPalette_{};
    int shownBorder_ = -1;
    int shownRow_ = -1, shownColumn_ = -1;
    int shownShape_ = -1;
    bool paletteShown_ = false;
};

class DosKeyboard : public Keyboard {
  public:
    explicit DosKeyboard(DosDisplay& display) : display_(display) {}
    bool wait(std::chrono::milliseconds timeout) override;
    std::uint8_t read() override;

  private:
    bool poll();
    DosDisplay& display_;
    std::deque<std::uint8_t> pending_;
};

class DosClock : public Clock {
  public:
    ClockTime now() override;
    int setTimeOfDay(int hour, int minute, int second, int hundredths) override;
};

// The console: text into video memory (no ANSI.SYS needed), a beep through the BIOS.
class DosConsole : public Console {
  public:
    explicit DosConsole(DosDisplay& display) : display_(display), video_(display) {}
    void write(std::string_view text) override;

  private:
    DosDisplay& display_;
    VideoConsole video_;
};

// Text through DOS (standard output), before the screen is taken or after it is given back.
void writeThroughDos(std::string_view text);

class DosEnvironment : public Environment {
  public:
    std::optional<std::string> get(std::string_view name) const override;
};

class DosFiles : public Files {
  public:
    char currentDrive() override;
    std::string currentDirectory(char drive) override;
    FileStatus probe(std::string_view dosPath) override;
    ReadResult read(std::string_view dosPath, std::size_t maxBytes) override;
    FileStatus replace(std::string_view dosPath, std::span<const std::uint8_t> bytes) override;
    FileInfo findFile(std::string_view dosPath) override;
    FileStatus attributes(std::string_view dosPath, std::uint16_t& attributes) override;
    FileStatus makeDirectory(std::string_view dosPath) override;
    FileStatus changeDirectory(std::string_view dosPath) override;
    FileStatus selectDrive(char drive) override;
    FileStatus mediaDescriptor(char drive, std::uint8_t& descriptor) override;
    std::string existingName(std::string_view dosPath) override;
    std::string hostName(std::string_view dosPath) override;
    FileStatus copy(std::string_view from, std::string_view to) override;
    FileStatus backUp(std::string_view from, std::string_view to) override;
    FileStatus remove(std::string_view dosPath) override;
    void settleSave(std::string_view dosPath) override;

  private:
    // Where a save's bytes come from: a buffer, or another file read piece by piece.
    struct Source {
        std::span<const std::uint8_t> bytes;
        int handle = -1;
    };
    FileStatus replaceWith(std::string_view dosPath, const Source& source);
    // The source's bytes into a new file: 0 or the DOS error (a short write is a full disk).
    static int writeAll(const std::string& path, const Source& source);
    // Whether the file, read back from the disk, holds the source's bytes and no others.
    static bool holds(const std::string& path, const Source& source);
    // Why a file cannot be made in a folder: DOS (DOSBox) answers 2 or 3 for a folder or
    // drive it may not write, which would read as a missing file or folder.
    FileStatus createFailure(const std::string& path, int error);
    // The DOS error with its reason in words, which DOS knows no more of than the error.
    static FileStatus failed(int error);
};

// One of everything TLV.EXE uses, and the vectors it holds while it runs.
class DosPlatform {
  public:
    DosPlatform();
    ~DosPlatform();
    // Gives DOS its screen and vectors back; safe to call more than once.
    void giveBack();

    DosDisplay display;
    DosKeyboard keyboard{display};
    DosClock clock;
    DosConsole console{display};
    DosEnvironment environment;
    DosFiles files;
    InProcessCommands commands{display};
    Platform platform{display, keyboard, clock, console, environment, commands, files};

  private:
    bool given_ = false;
};

}  // namespace platform
