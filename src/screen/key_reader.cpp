// The key reader of the screen service: it waits for a key while it keeps the clock line and
// blanks the screen after the idle time-out.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

#include "platform/dos_keys.h"
#include "screen/clock_line.h"
#include "screen/service.h"

namespace screen {
namespace {

constexpr long long kMillionthsPerDay = 1'000'000;

// A moment in millionths of a day, counting on across midnight and the turn of the year.
long long moment(const platform::ClockTime& t) {
    namespace chr = std::chrono;
    const chr::sys_days day{chr::year(t.year) / t.month / t.day};
    const long long hundredths = ((t.hour * 60LL + t.minute) * 60 + t.second) * 100 + t.hundredths;
    return day.time_since_epoch().count() * kMillionthsPerDay + hundredths * 1'000'000 / 8'640'000;
}

long long timeoutOf(const ControlBlock& block) {
    if (block.idleTimeout <= 0) return 999'000'000;
    return static_cast<long long>(block.idleTimeout) * 1'000'000 / 86'400;
}

// The bytes that end or steer a field rather than being typed into it: an extended key's lead
// byte and the DOS control keys.
bool isControl(std::uint8_t b) {
    constexpr std::array<std::uint8_t, 6> kControlBytes = {
        0, dos::kBackspace, dos::kTab, dos::kEnter, dos::kEscape, dos::kCtrlBackspace};
    return std::find(kControlBytes.begin(), kControlBytes.end(), b) != kControlBytes.end();
}

}  // namespace

ScreenService::Key ScreenService::readKey(ControlBlock& block, FieldEntry& field) {
    auto& keyboard = platform_.keyboard;
    for (;;) {
        field.endingKey = 0;
        if (insertMode_)
            placeMarker(platform_.display.cursorRow(), platform_.display.cursorColumn());
        const long long start = moment(platform_.clock.now());
        const long long timeout = timeoutOf(block);
        for (;;) {
            const platform::ClockTime now = platform_.clock.now();
            const long long idle = moment(now) - start;
            refreshClock(block, now, idle, timeout);
            if (idle > timeout && !blanked_) blank();
            // Keys typed ahead are taken before the screen is sent: a burst of keys costs one
            // frame at its end, not one per key.
            if (keyboard.wait(std::chrono::milliseconds(0))) break;
            platform_.display.present();
            // Sleep until the shown clock changes (the next second, or the next 40 ms on a
            // screen that shows hundredths) or the screen is due to blank, whichever comes
            // first: the clock line keeps up and an idle screen costs nothing.
            const long long step = clockStepMilliseconds(block.clockFormat);
            long long waitMs = step - (now.hundredths * 10) % step;
            if (!blanked_) {
                const long long untilBlank =
                    (timeout - idle + 1) * 86'400'000 / kMillionthsPerDay + 1;
                waitMs = std::min(waitMs, std::max(untilBlank, 1LL));
            }
            if (keyboard.wait(std::chrono::milliseconds(std::max(waitMs, 1LL)))) break;
        }
        if (blanked_) {
            wake();
            continue;
        }
        const std::uint8_t first = keyboard.read();
        if (first == 0) return {0, keyboard.read()};
        return {first, isControl(first) ? first : 0};
    }
}

void ScreenService::refreshClock(const ControlBlock& block, const platform::ClockTime& now,
                                 long long idle, long long timeout) {
    if (idle > timeout) return;
    const ClockLines lines = clockLines(block.clockFormat, now);
    auto write = [this](int row, int column, const std::string& text) {
        for (char c : text) {
            if (row < 1 || row > platform::kVideoRows || column < 1 || column > platform::kColumns)
                break;
            platform_.display.character(row, column++) = static_cast<std::uint8_t>(c);
        }
    };
    write(block.clockRow, block.clockColumn, lines.first);
    if (!lines.second.empty()) write(block.clockRow + 1, block.clockColumn, lines.second);
}

void ScreenService::blank() {
    auto& memory = platform_.display.memory();
    blankCopy_ = memory;
    memory.fill(0);
    platform_.display.setBorder(0);
    blanked_ = true;
}

void ScreenService::wake() {
    // The key that wakes the screen is used up whole, both bytes of an extended key.
    if (platform_.keyboard.read() == 0) platform_.keyboard.read();
    platform_.display.memory() = blankCopy_;
    blanked_ = false;
    if (lastBorderByte_ >= 1 && lastBorderByte_ <= 32)
        platform_.display.setBorder(lastBorderByte_ - 1);
}

}  // namespace screen
