// What the compiler and the C++ library's headers expect of a C runtime, for the 32-bit DOS
// program: memory and string functions, snprintf, toupper, operator new and delete over the
// DOS heap, and the library's error reports, which end the program (it has no exceptions).
// 64-bit division is in division.cpp.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <new>

#include "dos32/format.h"
#include "dos32/heap.h"
#include "dos32/real_mode.h"
#include "dos32/runtime_failure.h"

namespace dos32 {
namespace {

void writeThroughDos(const char* message, int status) {
    std::size_t length = 0;
    while (message[length]) ++length;
    RealModeRegisters r;
    r.eax = 0x4000;
    r.ebx = 2;  // standard error
    r.ecx = static_cast<std::uint32_t>(length);
    const FarAddress text = farAddress(message);
    r.ds = text.segment;
    r.edx = text.offset;
    interrupt(0x21, r);
    exitToDos(status);
}

FailureHandler handler = writeThroughDos;

}  // namespace

void setFailureHandler(FailureHandler h) {
    handler = h ? h : writeThroughDos;
}

void fail(const char* message, int status) {
    handler(message, status);
    exitToDos(status);
}

}  // namespace dos32

extern "C" {

// The CPU's string instructions, four bytes a step: the screen is copied to text memory on
// every look at the keyboard, and records and screen images are copied whole.
void* memcpy(void* to, const void* from, std::size_t n) {
    void* d = to;
    const void* s = from;
    std::size_t words = n / 4, rest = n % 4;
    asm volatile("cld\n\trep movsl" : "+D"(d), "+S"(s), "+c"(words) : : "memory");
    asm volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(rest) : : "memory");
    return to;
}

void* memmove(void* to, const void* from, std::size_t n) {
    auto* d = static_cast<std::uint8_t*>(to);
    const auto* s = static_cast<const std::uint8_t*>(from);
    if (d <= s || d >= s + n) return memcpy(to, from, n);
    // Overlapping with the target above: copied from the end down.
    void* last = d + n - 1;
    const void* lastFrom = s + n - 1;
    asm volatile("std\n\trep movsb\n\tcld" : "+D"(last), "+S"(lastFrom), "+c"(n) : : "memory");
    return to;
}

void* memset(void* to, int value, std::size_t n) {
    void* d = to;
    const std::uint32_t byte = static_cast<std::uint8_t>(value);
    const std::uint32_t pattern = byte * 0x01010101u;
    std::size_t words = n / 4, rest = n % 4;
    asm volatile("cld\n\trep stosl" : "+D"(d), "+c"(words) : "a"(pattern) : "memory");
    asm volatile("rep stosb" : "+D"(d), "+c"(rest) : "a"(pattern) : "memory");
    return to;
}

int memcmp(const void* a, const void* b, std::size_t n) {
    const auto* x = static_cast<const std::uint8_t*>(a);
    const auto* y = static_cast<const std::uint8_t*>(b);
    for (; n--; ++x, ++y)
        if (*x != *y) return *x - *y;
    return 0;
}

void* memchr(const void* memory, int value, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(memory);
    for (; n--; ++p)
        if (*p == static_cast<std::uint8_t>(value)) return const_cast<std::uint8_t*>(p);
    return nullptr;
}

std::size_t strlen(const char* text) {
    std::size_t n = 0;
    while (text[n]) ++n;
    return n;
}

int toupper(int c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

int tolower(int c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// DOS reports no errno; the one caller (the clock's refusal) never meets one in DOS.
const char* strerror(int) {
    return "refused by DOS";
}

int vsnprintf(char* buffer, std::size_t size, const char* format, std::va_list arguments) {
    return dos32::formatText(buffer, size, format, arguments);
}

int snprintf(char* buffer, std::size_t size, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const int n = dos32::formatText(buffer, size, format, arguments);
    va_end(arguments);
    return n;
}

void abort() {
    dos32::fail("TLV stopped: an internal error.\r\n", 255);
}

// A pure virtual call or a static object's destructor: the program has neither at run time
// (it never returns from main; DOS frees its memory at the end).
void __cxa_pure_virtual() {
    abort();
}
int __cxa_atexit(void (*)(void*), void*, void*) {
    return 0;
}
void* __dso_handle = nullptr;

}  // extern "C"

namespace {

void* allocateOrFail(std::size_t bytes) {
    if (void* memory = dos32::heap::allocate(bytes)) return memory;
    dos32::fail("Not enough memory to run TLV.\r\n", 8);
}

}  // namespace

void* operator new(std::size_t bytes) {
    return allocateOrFail(bytes);
}
void* operator new[](std::size_t bytes) {
    return allocateOrFail(bytes);
}
void operator delete(void* memory) noexcept {
    dos32::heap::release(memory);
}
void operator delete[](void* memory) noexcept {
    dos32::heap::release(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    dos32::heap::release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    dos32::heap::release(memory);
}

// The C++ library's reports: with no exceptions, each ends the program with its words.
namespace std {
void __throw_bad_alloc() {
    dos32::fail("Not enough memory to run TLV.\r\n", 8);
}
void __throw_bad_array_new_length() {
    dos32::fail("TLV stopped: an array too long.\r\n", 255);
}
void __throw_length_error(const char*) {
    dos32::fail("TLV stopped: a text too long.\r\n", 255);
}
void __throw_logic_error(const char*) {
    dos32::fail("TLV stopped: an internal error.\r\n", 255);
}
void __throw_out_of_range_fmt(const char*, ...) {
    dos32::fail("TLV stopped: an index out of range.\r\n", 255);
}
void __throw_bad_function_call() {
    dos32::fail("TLV stopped: an internal error.\r\n", 255);
}
}  // namespace std

extern "C" [[noreturn]] void dos32_fault(int vector, std::uint32_t eip) {
    // A fault while a fault is reported (the screen's restore, the message) ends at once.
    static bool reporting = false;
    if (reporting) dos32::exitToDos(255);
    reporting = true;
    char text[80];
    snprintf(text, sizeof text, "TLV stopped: CPU exception %d at %08X.\r\n", vector,
             static_cast<unsigned>(eip));
    dos32::fail(text, 255);
}
