// The 32-bit program's first steps once the CPU is in protected mode: the remaining checks
// (DOS version, memory), the heap, the constructors of static objects, then the program.
#include <cstdint>

#include "dos32/heap.h"
#include "dos32/real_mode.h"
#include "dos32/start_checks.h"

extern "C" {
extern char __memory_end[];
extern void (*__init_array_start[])();
extern void (*__init_array_end[])();
}

// The program (shell/dos_main.cpp): its exit status.
int tlvDosMain();

namespace dos32 {
namespace {

// The heap the program asks DOS for: enough for every screen at once, with room to spare;
// more is taken when DOS has it, up to the most a tidy DOS program should hold.
constexpr std::uint32_t kHeapLeast = 160 * 1024;
constexpr std::uint32_t kHeapMost = 320 * 1024;

[[noreturn]] void refuse(const char* message, int status) {
    RealModeRegisters r;
    r.eax = 0x0900;
    const FarAddress text = farAddress(message);
    r.ds = text.segment;
    r.edx = text.offset;
    interrupt(0x21, r);
    exitToDos(status);
}

// The paragraphs DOS gave the program's block, counted from the PSP (its word at offset 2
// is the segment just past the block).
std::uint32_t blockParagraphs() {
    return *atLinear<std::uint16_t>(pspSegment() * 16u + 2) - pspSegment();
}

std::uint32_t paragraphsOf(std::uint32_t bytes) {
    return (bytes + 15) / 16;
}

}  // namespace

[[noreturn]] void exitToDos(int status) {
    RealModeRegisters r;
    r.eax = 0x4C00 | (static_cast<std::uint32_t>(status) & 0xFF);
    interrupt(0x21, r);
    for (;;) {
    }
}

}  // namespace dos32

extern "C" [[noreturn]] void dos32_start() {
    using namespace dos32;
    StartFacts facts;
    RealModeRegisters version;
    version.eax = 0x3000;
    interrupt(0x21, version);
    facts.dosMajor = version.eax & 0xFF;
    facts.dosMinor = (version.eax >> 8) & 0xFF;
    // What the image and its stacks take, from the PSP on (256 bytes, then the image).
    const std::uint32_t heapStart = (reinterpret_cast<std::uintptr_t>(__memory_end) + 15) & ~15u;
    const std::uint32_t used = paragraphsOf(256) + paragraphsOf(heapStart);
    const std::uint32_t block = blockParagraphs();
    facts.paragraphsFree = block > used ? block - used : 0;
    facts.paragraphsNeeded = paragraphsOf(kHeapLeast);
    if (const StartVerdict verdict = checkStart(facts); verdict.message)
        refuse(verdict.message, verdict.status);
    // The block is cut to what the program uses, so that DOS keeps the rest.
    std::uint32_t heapParagraphs = facts.paragraphsFree;
    if (heapParagraphs > paragraphsOf(kHeapMost)) heapParagraphs = paragraphsOf(kHeapMost);
    RealModeRegisters resize;
    resize.eax = 0x4A00;
    resize.es = pspSegment();
    resize.ebx = used + heapParagraphs;
    interrupt(0x21, resize);
    if (resize.carry()) refuse(dos32_message_no_memory, kStatusNoMemory);
    heap::initialise(reinterpret_cast<void*>(heapStart), heapParagraphs * 16);
    for (auto* constructor = __init_array_start; constructor != __init_array_end; ++constructor)
        (*constructor)();
    exitToDos(tlvDosMain());
}
