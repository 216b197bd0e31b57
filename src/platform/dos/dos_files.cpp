// Files through DOS's handle calls, on DOS paths as they stand: no drive map, DOS's own error
// codes (the ones the screens speak).
#include <algorithm>
#include <array>
#include <cctype>

#include "platform/dos/bios.h"
#include "platform/dos/dos_handles.h"
#include "platform/dos/dos_platform.h"
#include "platform/dos/dos_tables.h"

namespace platform {
namespace {

using namespace dos_handles;

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The file name of a path: what follows its last backslash or colon.
std::string_view leafOf(std::string_view path) {
    const std::size_t at = path.find_last_of("\\/:");
    return at == std::string_view::npos ? path : path.substr(at + 1);
}

// DOS's own spelling of a path (INT 21h 60h), to tell whether two names are one file.
std::string trueName(const std::string& path) {
    std::array<char, 128> buffer{};
    if (withTwo(0x6000, path.c_str(), buffer.data(), true).carry()) return upper(path);
    return std::string(buffer.data());
}

}  // namespace

FileStatus DosFiles::failed(int error) {
    return {error, dos_backend::reasonOf(error)};
}

char DosFiles::currentDrive() {
    return static_cast<char>('A' + (bios::call(0x21, 0x1900).eax & 0xFF));
}

std::string DosFiles::currentDirectory(char drive) {
    std::array<char, 68> buffer{};
    const dos32::FarAddress at = dos32::farAddress(buffer.data());
    bios::Registers r;
    r.eax = 0x4700;
    r.edx = static_cast<std::uint32_t>(std::toupper(static_cast<unsigned char>(drive)) - 'A' + 1);
    r.ds = at.segment;
    r.esi = at.offset;
    dos32::interrupt(0x21, r);
    if (r.carry()) return "";
    return std::string(buffer.data());
}

FileStatus DosFiles::probe(std::string_view dosPath) {
    const bios::Registers opened = withPath(0x3D00, std::string(dosPath));
    if (opened.carry()) return failed(opened.ax());
    close(opened.ax());
    return {};
}

ReadResult DosFiles::read(std::string_view dosPath, std::size_t maxBytes) {
    ReadResult result;
    const int handle = openRegular(std::string(dosPath));
    if (handle < 0) {
        const FileStatus refused = failed(-handle);
        return {refused.error, {}, refused.reason};
    }
    result.bytes.resize(maxBytes);
    std::size_t got = 0;
    while (got < maxBytes) {
        const auto piece =
            static_cast<std::uint32_t>(std::min<std::size_t>(maxBytes - got, kPiece));
        const bios::Registers r = transfer(0x3F00, handle, result.bytes.data() + got, piece);
        if (r.carry()) {
            const FileStatus broken = failed(r.ax());
            result.error = broken.error;
            result.reason = broken.reason;
            break;
        }
        got += r.ax();
        if (r.ax() < piece) break;  // the end of the file
    }
    close(handle);
    result.bytes.resize(got);
    return result;
}

FileStatus DosFiles::replace(std::string_view dosPath, std::span<const std::uint8_t> bytes) {
    return replaceWith(dosPath, Source{bytes, -1});
}

FileInfo DosFiles::findFile(std::string_view dosPath) {
    // The disk transfer area where find-first leaves what it found: the size at 1Ah.
    std::array<std::uint8_t, 128> area{};
    const dos32::FarAddress at = dos32::farAddress(area.data());
    bios::Registers dta;
    dta.eax = 0x1A00;
    dta.ds = at.segment;
    dta.edx = at.offset;
    dos32::interrupt(0x21, dta);
    const bios::Registers r = withPath(0x4E00, std::string(dosPath), 0);
    if (r.carry()) return {r.ax(), 0};
    return {0, static_cast<std::uint32_t>(area[0x1A] | area[0x1B] << 8 | area[0x1C] << 16 |
                                          static_cast<std::uint32_t>(area[0x1D]) << 24)};
}

FileStatus DosFiles::attributes(std::string_view dosPath, std::uint16_t& attributes) {
    const bios::Registers r = withPath(0x4300, std::string(dosPath));
    if (r.carry()) return failed(r.ax());
    attributes = static_cast<std::uint16_t>(r.ecx);
    return {};
}

FileStatus DosFiles::makeDirectory(std::string_view dosPath) {
    const std::string path(dosPath);
    const int error = errorOf(withPath(0x3900, path));
    return error ? createFailure(path, error) : FileStatus{};
}

FileStatus DosFiles::changeDirectory(std::string_view dosPath) {
    const int error = errorOf(withPath(0x3B00, std::string(dosPath)));
    return error ? failed(error) : FileStatus{};
}

FileStatus DosFiles::selectDrive(char drive) {
    const int wanted = std::toupper(static_cast<unsigned char>(drive)) - 'A';
    bios::call(0x21, 0x0E00, 0, 0, static_cast<std::uint32_t>(wanted));
    // Select-drive reports nothing: asking which drive is current tells whether it took.
    return currentDrive() - 'A' == wanted ? FileStatus{} : failed(dos_error::kInvalidDrive);
}

FileStatus DosFiles::mediaDescriptor(char drive, std::uint8_t& descriptor) {
    const int number = std::toupper(static_cast<unsigned char>(drive)) - 'A' + 1;
    const bios::Registers r = bios::call(0x21, 0x1C00, 0, 0, static_cast<std::uint32_t>(number));
    if ((r.eax & 0xFF) == 0xFF) return failed(dos_error::kInvalidDrive);
    descriptor = *dos32::atLinear<volatile std::uint8_t>(r.ds * 16u + (r.ebx & 0xFFFF));
    return {};
}

std::string DosFiles::existingName(std::string_view dosPath) {
    return upper(dosPath);  // DOS keeps its names in capitals
}

std::string DosFiles::hostName(std::string_view) {
    return "";  // DOS is the host: there is no other name to show
}

FileStatus DosFiles::copy(std::string_view from, std::string_view to) {
    std::string target(to);
    std::uint16_t attributes = 0;
    // Into a directory the copy keeps its name, as COPY does.
    if (this->attributes(target, attributes).error == 0 && (attributes & kAttributeDirectory))
        target = joinPath(target, leafOf(from));
    // Copying a file onto itself (installing into the directory the program runs from) is
    // nothing to do: reading and rewriting it could only lose it.
    const std::string source(from);
    if (trueName(source) == trueName(target)) return {};
    const int handle = openRegular(source);
    if (handle < 0) return failed(-handle);
    FileStatus copied = replaceWith(target, Source{{}, handle});
    close(handle);
    return copied;
}

FileStatus DosFiles::backUp(std::string_view from, std::string_view to) {
    if (exists(std::string(to))) return failed(dos_error::kFileExists);
    return copy(from, to);
}

FileStatus DosFiles::remove(std::string_view dosPath) {
    const int error = dos_handles::remove(std::string(dosPath));
    return error ? failed(error) : FileStatus{};
}

}  // namespace platform
