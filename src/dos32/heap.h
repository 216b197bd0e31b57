// The DOS program's heap: first fit over one block of memory, free blocks joined as they are
// passed. Small on purpose (the program holds a few hundred blocks); built for the host's
// tests too, where it runs over a test's own buffer.
#pragma once

#include <cstddef>

namespace dos32::heap {

constexpr std::size_t kAlignment = 16;  // what operator new promises on i386

// Hands the heap the memory [start, start + bytes); start aligned to kAlignment.
void initialise(void* start, std::size_t bytes);
// nullptr when no free block is large enough.
void* allocate(std::size_t bytes);
void release(void* memory);
// For the tests and the start's figures: bytes in blocks given out, and the largest block
// that could be given now.
std::size_t bytesInUse();
std::size_t largestFree();

}  // namespace dos32::heap
