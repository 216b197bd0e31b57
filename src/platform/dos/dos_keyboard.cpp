#include "platform/dos/bios.h"
#include "platform/dos/dos_platform.h"
#include "platform/dos/dos_tables.h"

namespace platform {

// Takes a key that the BIOS holds, if any (INT 16h function 11h looks, 10h takes).
bool DosKeyboard::poll() {
    if (!pending_.empty()) return true;
    const bios::Registers waiting = bios::call(0x16, 0x1100);
    if (waiting.zero()) return false;
    const bios::Registers key = bios::call(0x16, 0x1000);
    const auto bytes = dos_backend::keyBytesOf(key.ax());
    for (int i = 0; i < bytes.count; ++i) pending_.push_back(bytes.bytes[i]);
    return !pending_.empty();
}

bool DosKeyboard::wait(std::chrono::milliseconds timeout) {
    // What the program has painted is on the screen before it looks for a key: in DOS the
    // screen is memory, and showing it costs a copy (the terminal's frames wait for typed-ahead
    // keys instead), so whatever reads the keyboard, a user or a test, sees the settled screen.
    // Nothing is painted while it waits, so the later looks need not show it again.
    if (pending_.empty() && display_.taken()) display_.present();
    if (poll()) return true;
    if (timeout.count() <= 0) return false;
    // Timed on the BIOS tick count (18.2 a second), which the program keeps running by
    // resting in real mode between looks: each rest ends at the next tick or key.
    const std::uint64_t limit =
        (static_cast<std::uint64_t>(timeout.count()) * 1'193'182 + 65'536'000 - 1) / 65'536'000;
    const std::uint32_t start = bios::tickCount();
    for (;;) {
        dos32::haltUntilInterrupt();
        if (poll()) return true;
        const std::uint32_t now = bios::tickCount();
        // Past midnight the count starts again from 0.
        const std::uint32_t elapsed =
            now >= start ? now - start : now + dos_backend::kTicksPerDay - start;
        if (elapsed >= limit) return false;
    }
}

std::uint8_t DosKeyboard::read() {
    if (pending_.empty() && !poll()) return 0;
    const std::uint8_t b = pending_.front();
    pending_.pop_front();
    return b;
}

}  // namespace platform
