// DOS's file calls as the DOS backend's files make them (INT 21h with a path or a handle),
// shared by the reads, the saves and the copies.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos/bios.h"

namespace platform::dos_handles {

// One read or write at most: the buffer's offset stays inside its segment.
constexpr std::uint32_t kPiece = 0x8000;

// A call with a DOS path in DS:DX (NUL-ended in the program's memory).
bios::Registers withPath(std::uint32_t ax, const std::string& path, std::uint32_t cx = 0,
                         std::uint32_t bx = 0);
// The DOS error of a call: AX when the carry is set, else 0.
int errorOf(const bios::Registers& r);
// Reads (3Fh) or writes (40h) through a handle: AX the bytes moved, or the carry and the error.
bios::Registers transfer(std::uint32_t ax, int handle, void* buffer, std::uint32_t count);
void close(int handle);
// Opens for reading a file that is no device: the handle, or a negative DOS error.
int openRegular(const std::string& path);
// Moves a handle's position back to the file's start.
void rewind(int handle);
// A call with two buffers of the program's: the first in DS:DX (DS:SI when `firstInSi`), the
// second in ES:DI.
bios::Registers withTwo(std::uint32_t ax, const void* first, const void* second,
                        bool firstInSi = false);
// Renames (56h; DOS renames onto no existing name): 0 or the DOS error.
int rename(const std::string& from, const std::string& to);
int remove(const std::string& path);
// Whether DOS knows the name (its attributes can be read).
bool exists(const std::string& path);

}  // namespace platform::dos_handles
