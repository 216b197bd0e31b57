/*
 * Loads registers for INT 21h and runs the interrupt, giving callers either the raw registers,
 * whose carry they test, or an int that is 0 on success. Paths and buffers first become segment
 * and offset pairs. Nothing is kept between calls, so whoever opens a handle must close it.
 */
#include "platform/dos/dos_handles.h"

#include "platform/files.h"

namespace platform::dos_handles {
namespace {

constexpr std::uint16_t kDeviceBit = 0x80;  // IOCTL 4400h: the handle is a device

}  // namespace

bios::Registers withPath(std::uint32_t ax, const std::string& path, std::uint32_t cx,
                         std::uint32_t bx) {
    const dos32::FarAddress at = dos32::farAddress(path.c_str());
    bios::Registers r;
    r.eax = ax, r.ebx = bx, r.ecx = cx;
    r.ds = at.segment;
    r.edx = at.offset;
    dos32::interrupt(0x21, r);
    return r;
}

int errorOf(const bios::Registers& r) {
    return r.carry() ? static_cast<int>(r.ax()) : 0;
}

bios::Registers transfer(std::uint32_t ax, int handle, void* buffer, std::uint32_t count) {
    const dos32::FarAddress at = dos32::farAddress(buffer);
    bios::Registers r;
    r.eax = ax, r.ebx = static_cast<std::uint32_t>(handle), r.ecx = count;
    r.ds = at.segment;
    r.edx = at.offset;
    dos32::interrupt(0x21, r);
    return r;
}

// Drops the result; writeAll makes call 3Eh itself because it must know whether the close failed.
void close(int handle) {
    bios::call(0x21, 0x3E00, static_cast<std::uint32_t>(handle));
}

int openRegular(const std::string& path) {
    const bios::Registers opened = withPath(0x3D00, path);
    // Negated to stay apart from handles, which are never negative: error 2 returns as -2, and
    // callers negate it again.
    if (opened.carry()) return -static_cast<int>(opened.ax());
    const int handle = opened.ax();
    const bios::Registers info = bios::call(0x21, 0x4400, static_cast<std::uint32_t>(handle));
    // A device name such as CON opens like a file, so only the open handle can tell. If this query
    // fails, the handle counts as a file.
    if (!info.carry() && (info.edx & kDeviceBit)) {
        close(handle);
        return -dos_error::kAccessDenied;
    }
    return handle;
}

void rewind(int handle) {
    bios::call(0x21, 0x4200, static_cast<std::uint32_t>(handle), 0, 0);
}

bios::Registers withTwo(std::uint32_t ax, const void* first, const void* second, bool firstInSi) {
    const dos32::FarAddress source = dos32::farAddress(first);
    const dos32::FarAddress target = dos32::farAddress(second);
    bios::Registers r;
    r.eax = ax;
    r.ds = source.segment;
    (firstInSi ? r.esi : r.edx) = source.offset;
    r.es = target.segment;
    r.edi = target.offset;
    dos32::interrupt(0x21, r);
    return r;
}

int rename(const std::string& from, const std::string& to) {
    return errorOf(withTwo(0x5600, from.c_str(), to.c_str()));
}

int remove(const std::string& path) {
    return errorOf(withPath(0x4100, path));
}

// Directories count too, and any error, not just a missing name, gives false.
bool exists(const std::string& path) {
    return !withPath(0x4300, path).carry();
}

}  // namespace platform::dos_handles
