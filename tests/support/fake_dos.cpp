/*
 * Answers the dos32 real-mode calls from memory. The dos32 functions at the end that need state go
 * to the instance `current` points at, so a FakeDos must be alive before they are called.
 * interrupt() logs each call and answers the BIOS vectors itself, while INT 21h goes on to dos(),
 * which tries the scripted replies before its own answers. Buffers and names travel as tokens that
 * farAddress() hands out and pointerOf() turns back into host pointers. The tick count, video
 * bytes and media byte lie in low_ instead, which the program reaches through imageBase().
 */
#include "support/fake_dos.h"

#include <sys/mman.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace testing_support {
namespace {

// The constructor sets this and the destructor clears it, so the newest FakeDos takes the calls.
FakeDos* current = nullptr;

// The highest real-mode address, FFFF:FFFF, is linear 10FFEFh and still falls inside.
constexpr std::size_t kLowMemory = 0x110000;  // the first megabyte and the HMA's worth
constexpr std::uint32_t kTicksPerDay = 0x1800B0;
constexpr std::uint16_t kDeviceBit = 0x80;
// Must be a multiple of 16, as 1Ch returns it as a segment with BX 0: 0x500 gives DS 0x50.
constexpr std::uint32_t kMediaAt = 0x500;  // where 1Ch's DS:BX points

std::string upper(std::string text) {
    // toupper is undefined for negative values, which a plain char above 7Fh can be, hence the
    // cast.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The folder a name is in: "C:\TLV\X.DB" gives "C:\TLV", "C:\X.DB" "C:".
std::string folderOf(const std::string& path) {
    const std::size_t at = path.rfind('\\');
    return at == std::string::npos ? "" : path.substr(0, at);
}

std::uint8_t ah(const dos32::RealModeRegisters& r) {
    return static_cast<std::uint8_t>(r.eax >> 8);
}
std::uint8_t al(const dos32::RealModeRegisters& r) {
    return static_cast<std::uint8_t>(r.eax);
}
// Changes AX alone and keeps the upper half of EAX: 0x12345678 with the value 5 becomes
// 0x12340005.
void setAx(dos32::RealModeRegisters& r, std::uint32_t value) {
    r.eax = (r.eax & 0xFFFF0000u) | (value & 0xFFFF);
}

}  // namespace

FakeDos::FakeDos() {
    // MAP_32BIT keeps the block at an address that fits 32 bits, since imageBase() cuts it to that
    // size. Anonymous pages start as zeros, so the tick count starts at 0.
    void* low = ::mmap(nullptr, kLowMemory, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    if (low == MAP_FAILED) throw std::runtime_error("no memory below 4 GB for the fake DOS");
    low_ = static_cast<std::uint8_t*>(low);
    std::uint16_t equipment = 0x0020;  // an 80-column colour adapter
    std::memcpy(low_ + 0x410, &equipment, 2);
    low_[0x449] = 3;
    low_[0x44A] = 80;
    // Set last, so a constructor that throws leaves `current` alone.
    current = this;
}

FakeDos::~FakeDos() {
    ::munmap(low_, kLowMemory);
    // A later FakeDos may have taken over, and its registration must survive the end of this one.
    if (current == this) current = nullptr;
}

void FakeDos::file(const std::string& path, std::string bytes, std::uint16_t attributes) {
    // Replaces any entry of that name whole. The folder is not checked here, but calls that then
    // miss a file in an unregistered folder answer 3 instead of 2.
    files_[upper(path)] = {std::move(bytes), attributes, false};
}

void FakeDos::folder(const std::string& path, std::uint16_t attributes) {
    folders_.insert(upper(path));
    folderAttributes_[upper(path)] = attributes;
}

void FakeDos::device(const std::string& path) {
    // Opens and closes like a file, but 44h reports the device bit and 4Eh does not find it.
    files_[upper(path)] = {"", 0, true};
}

std::optional<std::string> FakeDos::contents(const std::string& path) const {
    const auto found = files_.find(upper(path));
    // Tells a missing file (nullopt) from an empty one (an empty string).
    if (found == files_.end()) return std::nullopt;
    return found->second.bytes;
}

std::set<std::string> FakeDos::names() const {
    std::set<std::string> out;
    for (const auto& [name, entry] : files_) out.insert(name);
    return out;
}

std::uint32_t FakeDos::ticks() const {
    std::uint32_t t = 0;
    // Linear 46Ch is 0040:006C. Copying the bytes avoids reading a byte array through a wider
    // pointer.
    std::memcpy(&t, low_ + 0x46C, 4);
    return t;
}

void FakeDos::setTicks(std::uint32_t t) {
    std::memcpy(low_ + 0x46C, &t, 4);
}

std::vector<std::string> FakeDos::callsOf(std::uint8_t vector, std::uint8_t function) const {
    char head[8];
    // Five characters and the terminator, such as "21 3C", the same form interrupt() logs, so the
    // first five characters of an entry decide.
    std::snprintf(head, sizeof head, "%02X %02X", vector, function);
    std::vector<std::string> out;
    for (const auto& call : calls)
        if (call.compare(0, 5, head) == 0) out.push_back(call);
    return out;
}

dos32::FarAddress FakeDos::farAddress(const void* memory) {
    // The token is the place in pointers_ plus one, so 0000:0000 never names memory. The first
    // pointer gets 0000:0001 and the 65536th 0001:0000. Offsets cannot be added to: the next
    // number is another pointer. The memory is not owned and must outlive its use.
    pointers_.push_back(memory);
    const auto token = static_cast<std::uint32_t>(pointers_.size());
    return {static_cast<std::uint16_t>(token >> 16), static_cast<std::uint16_t>(token & 0xFFFF)};
}

std::uint32_t FakeDos::imageBase() const {
    // atLinear(linear) is linear - imageBase() in 32 bits: here the fake's low memory.
    return 0u - static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(low_));
}

void* FakeDos::pointerOf(std::uint16_t segment, std::uint16_t offset) const {
    const std::uint32_t token = static_cast<std::uint32_t>(segment) << 16 | offset;
    if (token == 0 || token > pointers_.size())
        throw std::runtime_error("a far address the program never made");
    // farAddress() takes const memory for reading and writing alike, so a buffer that a call fills
    // must really be writable.
    return const_cast<void*>(pointers_[token - 1]);
}

std::string FakeDos::pathAt(std::uint16_t segment, std::uint32_t offset) const {
    return upper(static_cast<const char*>(pointerOf(segment, static_cast<std::uint16_t>(offset))));
}

void FakeDos::failWith(Registers& r, int error) {
    // Bit 0 is the carry. interrupt() clears it before each call, so it stays set only for a call
    // that failed.
    r.flags |= 1;
    setAx(r, static_cast<std::uint32_t>(error));
}

void FakeDos::halt() {
    ++halts;
    // The count runs from 0 to 0x1800AF, and the halt after that brings 0.
    setTicks((ticks() + 1) % kTicksPerDay);
}

void FakeDos::interrupt(std::uint8_t vector, Registers& r) {
    r.flags &= static_cast<std::uint16_t>(~1u);
    char head[8];
    std::snprintf(head, sizeof head, "%02X %02X", vector, ah(r));
    // Logged before it is answered, so a call that throws is in the log too, and dos() can add the
    // path to this last entry.
    calls.emplace_back(head);
    switch (vector) {
        case 0x21:
            dos(r);
            return;
        case 0x10:
            // Recorded before CX is answered below, so the pair holds what the caller passed.
            video.emplace_back(static_cast<std::uint16_t>(r.eax),
                               static_cast<std::uint16_t>(r.ecx));
            if (ah(r) == 0x03) r.ecx = cursorShape;
            if (ah(r) == 0x01) cursorShape = static_cast<std::uint16_t>(r.ecx);
            return;
        case 0x16:
            // 11h only looks: the zero flag (40h) says that no key waits, and a waiting key stays
            // queued for 10h to take.
            if (ah(r) == 0x11) {
                if (keys.empty()) {
                    r.flags |= 0x40;
                } else {
                    r.flags &= static_cast<std::uint16_t>(~0x40u);
                    setAx(r, keys.front());
                }
            } else if (ah(r) == 0x10 && !keys.empty()) {
                setAx(r, keys.front());
                keys.pop_front();
            }
            return;
        case 0x1A:
            if (ah(r) == 0x00) {
                // The count is split over CX:DX: 0x12345 gives CX 1 and DX 0x2345. AL 0 says that
                // no midnight has passed.
                r.ecx = ticks() >> 16;
                r.edx = ticks() & 0xFFFF;
                setAx(r, 0);
            } else if (ah(r) == 0x01) {
                setTicks((r.ecx & 0xFFFF) << 16 | (r.edx & 0xFFFF));
            } else {
                r.flags |= 1;  // no real-time clock
            }
            return;
        default:
            throw std::runtime_error("an interrupt the fake DOS does not know");
    }
}

void FakeDos::dos(Registers& r) {
    const std::uint8_t function = ah(r);
    // The path of the calls that name one in DS:DX, for the log.
    static constexpr std::uint8_t kPathCalls[] = {0x39, 0x3B, 0x3C, 0x3D, 0x41, 0x43, 0x4E, 0x56};
    std::string path;
    if (std::find(std::begin(kPathCalls), std::end(kPathCalls), function) != std::end(kPathCalls)) {
        path = pathAt(r.ds, r.edx & 0xFFFF);
        calls.back() += " " + path;
    }
    // Tried in the order they were added, until one returns true. The loop takes references, so a
    // reply that counts its calls keeps its count.
    for (Reply& reply : scripts_[function])
        if (reply(r, path)) return;
    const auto exists = [&](const std::string& p) { return files_.count(p) || folders_.count(p); };
    const auto folderThere = [&](const std::string& p) {
        const std::string folder = folderOf(p);
        // A two-character folder is a drive's root, as "C:" for "C:\X.DB", and needs no
        // registering. This choice decides between error 2 (no such file) and 3 (no such path).
        return folder.size() == 2 || folders_.count(folder);
    };
    switch (function) {
        case 0x0E:
            return;
        case 0x19:
            setAx(r, 2);  // C:
            return;
        case 0x1A:
            // Kept as a token and resolved only by 4Eh, so 1Ah must come first: the initial 0
            // would make pointerOf() throw.
            dta_ = static_cast<std::uint32_t>(r.ds) << 16 | (r.edx & 0xFFFF);
            return;
        case 0x1C:
            low_[kMediaAt] = 0xF8;
            r.ds = kMediaAt >> 4;
            r.ebx = 0;
            setAx(r, 1);
            return;
        case 0x2A:
            r.eax = (r.eax & 0xFFFFFF00u) | weekday;
            r.ecx = year;
            // Month in DH and day in DL: 24 January gives 0x0118.
            r.edx = static_cast<std::uint32_t>(month) << 8 | day;
            return;
        case 0x2C:
            r.ecx = static_cast<std::uint32_t>(hour) << 8 | minute;
            r.edx = static_cast<std::uint32_t>(second) << 8 | hundredths;
            return;
        case 0x2D:
            r.eax &= 0xFFFFFF00u;  // taken, and ignored
            return;
        case 0x36:
            setAx(r, 1);
            // Free space is AX * BX * CX, by default 1 * 2000 * 512 = 1,024,000 bytes. Writes do
            // not lower it.
            r.ebx = freeClusters;
            r.ecx = 512;
            r.edx = 2880;
            return;
        case 0x39:
            if (exists(path)) return failWith(r, 5);
            if (!folderThere(path)) return failWith(r, 3);
            folder(path);
            return;
        case 0x3B:
            // Only checks that the folder is registered. No current folder is kept, and 47h goes
            // on answering the root.
            if (!folders_.count(path)) return failWith(r, 3);
            return;
        case 0x3C:
            if (folders_.count(path)) return failWith(r, 5);
            if (!folderThere(path)) return failWith(r, 3);
            // An existing file is emptied and takes the new attributes from CX.
            files_[path] = {"", static_cast<std::uint16_t>(r.ecx & 0xFFFF), false};
            // Handles count up from 5, above DOS's standard ones, and are not reused, so a closed
            // one keeps failing with 6.
            handles_[nextHandle_] = {path, 0};
            setAx(r, static_cast<std::uint32_t>(nextHandle_++));
            return;
        case 0x3D:
            if (!files_.count(path)) return failWith(r, folderThere(path) ? 2 : 3);
            handles_[nextHandle_] = {path, 0};
            setAx(r, static_cast<std::uint32_t>(nextHandle_++));
            return;
        case 0x3E:
            if (!handles_.erase(static_cast<int>(r.ebx & 0xFFFF))) return failWith(r, 6);
            return;
        case 0x3F:
        case 0x40: {
            const auto handle = handles_.find(static_cast<int>(r.ebx & 0xFFFF));
            if (handle == handles_.end()) return failWith(r, 6);
            // A handle holds the path and not the bytes, so two handles on one file see each
            // other's writes.
            std::string& bytes = files_[handle->second.path].bytes;
            auto* buffer = static_cast<char*>(pointerOf(r.ds, static_cast<std::uint16_t>(r.edx)));
            std::uint32_t count = r.ecx & 0xFFFF;
            std::uint32_t& at = handle->second.position;
            if (function == 0x3F) {
                // At or past the end the answer is 0 bytes without an error, which also keeps the
                // subtraction from wrapping. Ten bytes read from position 8 with a count of 5 give
                // 2.
                count = at >= bytes.size()
                            ? 0
                            : std::min<std::uint32_t>(
                                  count, static_cast<std::uint32_t>(bytes.size() - at));
                std::memcpy(buffer, bytes.data() + at, count);
                at += count;
                setAx(r, count);
                return;
            }
            const std::uint32_t reported = count;
            // The limit is a budget over all writes: with 100, two writes of 60 store 60 and then
            // 40. The count is cut before it is subtracted, so the budget stops at 0.
            if (writeLimit) count = std::min(count, *writeLimit), *writeLimit -= count;
            if (!writesLie) {
                // Grows the file with zeros up to the end of the write. A write inside the file
                // leaves its tail.
                if (bytes.size() < at + count) bytes.resize(at + count);
                std::memcpy(bytes.data() + at, buffer, count);
                at += count;
            }
            setAx(r, writesLie ? reported : count);
            return;
        }
        case 0x41:
            if (!files_.erase(path)) return failWith(r, folderThere(path) ? 2 : 3);
            return;
        case 0x42: {
            const auto handle = handles_.find(static_cast<int>(r.ebx & 0xFFFF));
            if (handle == handles_.end()) return failWith(r, 6);
            const std::uint32_t offset = (r.ecx & 0xFFFF) << 16 | (r.edx & 0xFFFF);
            const auto size = static_cast<std::uint32_t>(files_[handle->second.path].bytes.size());
            // The sum wraps at 32 bits, so a negative offset works from the end: FFFF:FFFE on ten
            // bytes gives 8.
            handle->second.position = al(r) == 2 ? size + offset : offset;
            setAx(r, handle->second.position & 0xFFFF);
            r.edx = handle->second.position >> 16;
            return;
        }
        case 0x43:
            if (files_.count(path)) {
                r.ecx = files_[path].attributes;
            } else if (folders_.count(path)) {
                r.ecx = folderAttributes_[path];
            } else {
                return failWith(r, folderThere(path) ? 2 : 3);
            }
            return;
        case 0x44: {
            const auto handle = handles_.find(static_cast<int>(r.ebx & 0xFFFF));
            if (handle == handles_.end()) return failWith(r, 6);
            r.edx = files_[handle->second.path].device ? kDeviceBit : 0;
            return;
        }
        case 0x47:
            // 47h gives the path without drive or leading backslash, so an empty string is the
            // root.
            static_cast<char*>(pointerOf(r.ds, static_cast<std::uint16_t>(r.esi)))[0] = '\0';
            return;
        case 0x4E: {
            const auto found = files_.find(path);
            // The name must match exactly, as wildcards are not expanded. A miss is 18 (no more
            // files) where the folder exists.
            if (found == files_.end() || found->second.device)
                return failWith(r, folderThere(path) ? 18 : 3);
            auto* area = static_cast<std::uint8_t*>(pointerOf(
                static_cast<std::uint16_t>(dta_ >> 16), static_cast<std::uint16_t>(dta_)));
            const auto size = static_cast<std::uint32_t>(found->second.bytes.size());
            // The size at 1Ah is the one field of the find result filled in.
            std::memcpy(area + 0x1A, &size, 4);
            return;
        }
        case 0x56: {
            const std::string to = pathAt(r.es, r.edi & 0xFFFF);
            calls.back() += " " + to;
            if (!files_.count(path)) return failWith(r, folderThere(path) ? 2 : 3);
            // A rename does not overwrite, so a caller replacing a file must delete the old one
            // first. This also rules out equal names, for which the erase below would lose the
            // file.
            if (exists(to)) return failWith(r, 5);
            files_[to] = files_[path];
            files_.erase(path);
            return;
        }
        case 0x60: {
            const std::string name = pathAt(r.ds, r.esi & 0xFFFF);
            auto* out = static_cast<char*>(pointerOf(r.es, static_cast<std::uint16_t>(r.edi)));
            // The copy includes the terminator. The name only comes back in upper case, and its
            // own string lets both addresses be one buffer.
            std::memcpy(out, name.c_str(), name.size() + 1);
            return;
        }
        case 0x68:
            return;
        default:
            // Scripts run earlier, so a scripted function need not be known here.
            throw std::runtime_error("an INT 21h function the fake DOS does not know");
    }
}

}  // namespace testing_support

// The real-mode calls of TLV.EXE's start, answered by the fake that is alive.
namespace dos32 {

void interrupt(std::uint8_t vector, RealModeRegisters& registers) {
    testing_support::current->interrupt(vector, registers);
}
void haltUntilInterrupt() {
    testing_support::current->halt();
}
[[noreturn]] void exitToDos(int) {
    // Throwing satisfies noreturn and unwinds to the test, whatever the exit code.
    throw std::runtime_error("the program ended");
}
std::uint32_t imageBase() {
    return testing_support::current->imageBase();
}
std::uint16_t pspSegment() {
    return 0;
}
FarAddress farAddress(const void* memory) {
    return testing_support::current->farAddress(memory);
}

}  // namespace dos32
