#include "dos32/heap.h"

#include <cstdint>

namespace dos32::heap {
namespace {

// Every block starts with this header, kAlignment bytes long; the blocks lie end to end from
// the heap's start to its end.
struct Header {
    std::size_t size;  // of the whole block, header included; a multiple of kAlignment
    bool used;
};
static_assert(sizeof(Header) <= kAlignment);

std::uint8_t* first = nullptr;
std::uint8_t* end = nullptr;

Header* at(std::uint8_t* place) {
    return reinterpret_cast<Header*>(place);
}

// Joins the free blocks that follow a free block into it.
void joinFollowing(std::uint8_t* place) {
    Header* block = at(place);
    for (std::uint8_t* next = place + block->size; next < end && !at(next)->used;
         next = place + block->size)
        block->size += at(next)->size;
}

}  // namespace

void initialise(void* start, std::size_t bytes) {
    first = static_cast<std::uint8_t*>(start);
    end = first + bytes / kAlignment * kAlignment;
    *at(first) = Header{static_cast<std::size_t>(end - first), false};
}

void* allocate(std::size_t bytes) {
    if (bytes > static_cast<std::size_t>(end - first)) return nullptr;
    const std::size_t need = (bytes + kAlignment - 1) / kAlignment * kAlignment + kAlignment;
    for (std::uint8_t* place = first; place < end; place += at(place)->size) {
        Header* block = at(place);
        if (block->used) continue;
        joinFollowing(place);
        if (block->size < need) continue;
        // What is left over becomes a free block of its own.
        if (block->size - need >= 2 * kAlignment) {
            *at(place + need) = Header{block->size - need, false};
            block->size = need;
        }
        block->used = true;
        return place + kAlignment;
    }
    return nullptr;
}

void release(void* memory) {
    if (!memory) return;
    at(static_cast<std::uint8_t*>(memory) - kAlignment)->used = false;
}

std::size_t bytesInUse() {
    std::size_t total = 0;
    for (std::uint8_t* place = first; place < end; place += at(place)->size)
        if (at(place)->used) total += at(place)->size;
    return total;
}

std::size_t largestFree() {
    std::size_t largest = 0;
    for (std::uint8_t* place = first; place < end; place += at(place)->size) {
        if (at(place)->used) continue;
        joinFollowing(place);
        if (at(place)->size - kAlignment > largest) largest = at(place)->size - kAlignment;
    }
    return largest;
}

}  // namespace dos32::heap
