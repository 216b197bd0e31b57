// A fake of the PC's BIOS and DOS for the DOS backend (src/platform/dos) built on the host: the
// real-mode calls of dos32/real_mode.h answered from memory. INT 21h keeps files and folders
// in a map by their names as the backend passes them (upper case), INT 1Ah and the BIOS data
// area a tick count, INT 16h a queue of key words; every call is logged, and a test scripts
// the replies that a disk, a drive or DOSBox gives where they differ from the plain answer.
// Built only into the tests.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dos32/real_mode.h"

namespace testing_support {

class FakeDos {
  public:
    using Registers = dos32::RealModeRegisters;
    // A scripted reply: given the call's registers (and the path it names, if any), fill in
    // the reply and return true, or return false to let the fake answer as it would.
    using Reply = std::function<bool(Registers&, const std::string& path)>;
    // A reply with the carry set and the DOS error in AX.
    static void failWith(Registers& r, int error);

    FakeDos();
    ~FakeDos();
    FakeDos(const FakeDos&) = delete;
    FakeDos& operator=(const FakeDos&) = delete;

    // The disk. Names are DOS paths as the backend passes them ("C:\TLV\LOCALDST.DB").
    void file(const std::string& path, std::string bytes, std::uint16_t attributes = 0x20);
    void folder(const std::string& path, std::uint16_t attributes = 0x30);
    void device(const std::string& path);  // CON, PRN: IOCTL says a device
    std::optional<std::string> contents(const std::string& path) const;
    std::set<std::string> names() const;  // of the files, in upper case
    std::uint32_t freeClusters = 2000;    // of 512 bytes each (INT 21h 36h)

    // A reply for the calls of one INT 21h function (AH), tried before the fake's own.
    void script(std::uint8_t function, Reply reply) { scripts_[function].push_back(reply); }
    // Writes of 40h report every byte written and store nothing, as DOSBox does on a full
    // image; or store only `limit` bytes and say so (a short write).
    bool writesLie = false;
    std::optional<std::uint32_t> writeLimit;

    // The clock: INT 21h 2Ah/2Ch answer these registers as they stand (a test sets the
    // hour to 24 as DOSBox gives it); 2Dh is ignored, as DOSBox ignores it.
    std::uint16_t year = 1992;
    std::uint8_t month = 1, day = 24, weekday = 5;
    std::uint8_t hour = 10, minute = 15, second = 0, hundredths = 0;
    // The BIOS tick count at 0040:006C; each halt (the keyboard's rest) advances it by one,
    // to 0 at midnight as the BIOS does.
    std::uint32_t ticks() const;
    void setTicks(std::uint32_t ticks);
    int halts = 0;

    std::deque<std::uint16_t> keys;  // INT 16h 10h/11h key words
    // Every call as "21 3C C:\TLV\LOCALDST.$$$" (vector, AH, the path where there is one).
    std::vector<std::string> calls;
    // The calls of one function, in order.
    std::vector<std::string> callsOf(std::uint8_t vector, std::uint8_t function) const;
    // The last INT 10h calls' AX and CX.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> video;
    std::uint16_t cursorShape = 0x0607;  // what INT 10h 03h answers

    // What the real-mode calls of dos32 do here.
    void interrupt(std::uint8_t vector, Registers& r);
    void halt();
    dos32::FarAddress farAddress(const void* memory);
    std::uint32_t imageBase() const;

  private:
    struct Entry {
        std::string bytes;
        std::uint16_t attributes = 0x20;
        bool device = false;
    };
    struct Handle {
        std::string path;
        std::uint32_t position = 0;
    };
    void* pointerOf(std::uint16_t segment, std::uint16_t offset) const;
    std::string pathAt(std::uint16_t segment, std::uint32_t offset) const;
    void dos(Registers& r);

    std::map<std::string, Entry> files_;
    std::set<std::string> folders_;
    std::map<std::string, std::uint16_t> folderAttributes_;
    std::map<int, Handle> handles_;
    int nextHandle_ = 5;
    std::map<std::uint8_t, std::vector<Reply>> scripts_;
    std::vector<const void*> pointers_;  // farAddress's tokens
    std::uint8_t* low_ = nullptr;        // the first megabyte and a bit, below 4 GB
    std::uint32_t dta_ = 0;              // the disk transfer area's token
};

}  // namespace testing_support
