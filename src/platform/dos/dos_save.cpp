// A save in DOS, where a file cannot be replaced in one step: once the disk is known to have
// room for them, the new bytes go into <name>.$$$ and are committed (68h), then read back and
// compared, so that a disk that took fewer bytes than it said (a DOSBox folder drive on a full
// host disk reports every write complete) is found before anything happens to the old file. Only
// then is the old file renamed to its set-aside name, the new one to the name, and the old one
// deleted: at every moment one whole file is there under one of the names, and settleSave() makes
// it the file again after a cut.
#include <algorithm>
#include <array>

#include "platform/dos/dos_handles.h"
#include "platform/dos/dos_platform.h"
#include "platform/dos/dos_tables.h"

namespace platform {
namespace {

using namespace dos_handles;

// What a folder or drive that cannot be written says, in words for "could not be saved (...?)".
constexpr const char* kReadOnlyFolder = "read-only folder";
constexpr const char* kReadOnlyDrive = "read-only drive";
constexpr const char* kDiskFull = "disk full";

// The folder a path names its file in: "C:\TLV\X.DB" gives "C:\TLV", "C:\X.DB" "C:\".
std::string folderOf(const std::string& path) {
    const std::size_t at = path.find_last_of("\\/:");
    if (at == std::string::npos) return ".";
    if (path[at] == ':' || at == 2) return path.substr(0, at + 1) + (path[at] == ':' ? "\\" : "");
    return path.substr(0, at);
}

// Whether a folder is there: a root is there when DOS can name its drive's current directory.
bool folderExists(const std::string& folder) {
    if (folder.size() == 3 && folder[1] == ':') {
        std::array<char, 68> buffer{};
        const dos32::FarAddress at = dos32::farAddress(buffer.data());
        bios::Registers r;
        r.eax = 0x4700;
        r.edx = static_cast<std::uint32_t>((folder[0] & 0xDF) - 'A' + 1);
        r.ds = at.segment;
        r.esi = at.offset;
        dos32::interrupt(0x21, r);
        return !r.carry();
    }
    const bios::Registers r = withPath(0x4300, folder);
    return !r.carry() && (r.ecx & kAttributeDirectory) != 0;
}

// The bytes the source holds: a buffer's size, or a file's length (its handle's position is
// put back at the start).
std::uint32_t sizeOf(std::span<const std::uint8_t> bytes, int handle) {
    if (handle < 0) return static_cast<std::uint32_t>(bytes.size());
    const bios::Registers end = bios::call(0x21, 0x4202, static_cast<std::uint32_t>(handle), 0, 0);
    rewind(handle);
    return end.carry() ? 0 : (end.edx & 0xFFFF) << 16 | (end.eax & 0xFFFF);
}

// Whether the path's drive has room for that many bytes in clusters of its own (36h). A full
// disk must be found before the write: DOSBox reports a write it found no cluster for complete,
// and puts its bytes where cluster 0 would be, over the root directory, where reading them
// back finds them too.
bool hasRoomFor(const std::string& path, std::uint32_t bytes) {
    const std::uint32_t drive = path.size() >= 2 && path[1] == ':'
                                    ? static_cast<std::uint32_t>((path[0] & 0xDF) - 'A' + 1)
                                    : 0;
    const bios::Registers r = bios::call(0x21, 0x3600, 0, 0, drive);
    if ((r.eax & 0xFFFF) == 0xFFFF) return true;  // no answer: the write's own checks decide
    const std::uint32_t cluster = (r.eax & 0xFFFF) * (r.ecx & 0xFFFF);
    if (cluster == 0) return true;
    return (bytes + cluster - 1) / cluster <= (r.ebx & 0xFFFF);
}

}  // namespace

int DosFiles::writeAll(const std::string& path, const Source& source) {
    const bios::Registers created = withPath(0x3C00, path, 0);
    if (created.carry()) return -static_cast<int>(created.ax());
    const int handle = created.ax();
    int error = 0;
    std::array<std::uint8_t, 4096> buffer{};
    for (std::size_t at = 0;;) {
        const std::uint8_t* piece = nullptr;
        std::uint32_t count = 0;
        if (source.handle < 0) {
            if (at >= source.bytes.size()) break;
            count =
                static_cast<std::uint32_t>(std::min<std::size_t>(source.bytes.size() - at, kPiece));
            piece = source.bytes.data() + at;
        } else {
            const bios::Registers r = transfer(0x3F00, source.handle, buffer.data(), buffer.size());
            if (r.carry()) {
                error = r.ax();
                break;
            }
            if (r.ax() == 0) break;
            count = r.ax();
            piece = buffer.data();
        }
        const bios::Registers written =
            transfer(0x4000, handle, const_cast<std::uint8_t*>(piece), count);
        if (written.carry()) {
            error = written.ax();
            break;
        }
        // Fewer bytes written than given: the disk is full.
        if (written.ax() != count) {
            error = dos_error::kWriteFault;
            break;
        }
        at += count;
    }
    if (error == 0 && bios::call(0x21, 0x6800, static_cast<std::uint32_t>(handle)).carry())
        error = dos_error::kWriteFault;
    const bool closed = !bios::call(0x21, 0x3E00, static_cast<std::uint32_t>(handle)).carry();
    if (error == 0 && !closed) error = dos_error::kWriteFault;
    return error;
}

bool DosFiles::holds(const std::string& path, const Source& source) {
    const int handle = openRegular(path);
    if (handle < 0) return false;
    if (source.handle >= 0) rewind(source.handle);
    std::array<std::uint8_t, 2048> got{}, wanted{};
    bool same = true;
    for (std::size_t at = 0; same;) {
        const bios::Registers read = transfer(0x3F00, handle, got.data(), got.size());
        if (read.carry()) {
            same = false;
            break;
        }
        const std::size_t count = read.ax();
        std::size_t expected = 0;
        if (source.handle < 0) {
            expected = std::min(got.size(), source.bytes.size() - at);
            std::copy_n(source.bytes.begin() + static_cast<std::ptrdiff_t>(at), expected,
                        wanted.begin());
        } else {
            const bios::Registers r = transfer(0x3F00, source.handle, wanted.data(), wanted.size());
            if (r.carry()) {
                same = false;
                break;
            }
            expected = r.ax();
        }
        same = count == expected && std::equal(got.begin(), got.begin() + count, wanted.begin());
        if (count == 0) break;
        at += count;
    }
    close(handle);
    return same;
}

FileStatus DosFiles::createFailure(const std::string& path, int error) {
    if ((error == dos_error::kFileNotFound || error == dos_error::kPathNotFound) &&
        folderExists(folderOf(path)))
        return {dos_error::kAccessDenied,
                error == dos_error::kFileNotFound ? kReadOnlyFolder : kReadOnlyDrive};
    return failed(error);
}

FileStatus DosFiles::replaceWith(std::string_view dosPath, const Source& source) {
    const std::string path(dosPath);
    settleSave(path);
    std::uint16_t attributes = 0;
    const int found = this->attributes(path, attributes).error;
    const bool exists = found == 0;
    if (exists) {
        if (attributes & (kAttributeDirectory | kAttributeReadOnly))
            return failed(dos_error::kAccessDenied);
        // A device (CON, PRN) is no file to replace.
        const int handle = openRegular(path);
        if (handle < 0) return failed(-handle);
        close(handle);
    } else if (found != dos_error::kFileNotFound) {
        return failed(found);
    }
    // The old file stays while the new one is written: the new one needs clusters of its own.
    if (!hasRoomFor(path, sizeOf(source.bytes, source.handle)))
        return {dos_error::kWriteFault, kDiskFull};
    const std::string temporary = dos_backend::temporaryNameOf(path);
    if (const int error = writeAll(temporary, source); error != 0) {
        if (error < 0) return createFailure(temporary, -error);
        dos_handles::remove(temporary);
        return {error, error == dos_error::kWriteFault ? kDiskFull : dos_backend::reasonOf(error)};
    }
    if (!holds(temporary, source)) {
        dos_handles::remove(temporary);
        return {dos_error::kWriteFault, kDiskFull};
    }
    const std::string setAside = dos_backend::setAsideNameOf(path);
    if (exists) {
        if (const int error = rename(path, setAside); error != 0) {
            dos_handles::remove(temporary);
            return failed(error);
        }
    }
    if (const int error = rename(temporary, path); error != 0) {
        if (exists) rename(setAside, path);
        dos_handles::remove(temporary);
        return failed(error);
    }
    // Should this fail, the next start (or the next save) deletes it.
    if (exists) dos_handles::remove(setAside);
    return {};
}

void DosFiles::settleSave(std::string_view dosPath) {
    const std::string path(dosPath);
    const std::string temporary = dos_backend::temporaryNameOf(path);
    const std::string setAside = dos_backend::setAsideNameOf(path);
    const dos_backend::Settlement s = dos_backend::settlementOf(
        {dos_handles::exists(path), dos_handles::exists(temporary), dos_handles::exists(setAside)});
    bool restore = s.setAsideToName, removeSetAside = s.removeSetAside;
    if (s.temporaryToName && rename(temporary, path) != 0) {
        restore = true;
        removeSetAside = false;
    }
    if (restore && rename(setAside, path) != 0) removeSetAside = false;
    if (s.removeTemporary || (s.temporaryToName && restore)) dos_handles::remove(temporary);
    if (removeSetAside) dos_handles::remove(setAside);
}

}  // namespace platform
