/*
 * Plays the part of screen, clock, keyboard, console and environment for tests without a terminal
 * or real waiting. A test queues bytes, pauses and actions; the keyboard's wait consumes pauses by
 * advancing the shared clock, runs actions it meets, and stops at a byte for read to take. Time
 * therefore passes only as the script or the test moves it. Console output is logged and drawn
 * through the video console, and the display's readers decode cells from video memory.
 */
#include "support/headless.h"

#include "platform/cp437.h"

namespace platform {
namespace chr = std::chrono;

std::string HeadlessDisplay::text(int row, int first, int last) const {
    std::string out;
    for (int column = first; column <= last; ++column) {
        // Rows and columns count from 1 and a cell is two bytes, character then attribute: row 2,
        // column 3 is at kRowBytes + 4, its attribute one byte later.
        const std::uint8_t c = memory()[(row - 1) * kRowBytes + (column - 1) * 2];
        out += static_cast<char>(c == 0 ? ' ' : c);
    }
    return out;
}

std::string HeadlessDisplay::utf8(int row) const {
    return cp437::toUtf8(text(row));
}

std::string HeadlessDisplay::screen() const {
    std::string out;
    for (int row = 1; row <= kVisibleRows; ++row) out += utf8(row) + "\n";
    return out;
}

std::uint8_t HeadlessDisplay::attributeAt(int row, int column) const {
    return memory()[(row - 1) * kRowBytes + (column - 1) * 2 + 1];
}

void HeadlessClock::set(int year, int month, int day, int hour, int minute, int second,
                        int hundredths) {
    const chr::year_month_day date{chr::year(year), chr::month(static_cast<unsigned>(month)),
                                   chr::day(static_cast<unsigned>(day))};
    const chr::sys_days days{date};
    now_.year = year;
    now_.month = month;
    now_.day = day;
    now_.weekday = static_cast<int>(chr::weekday(days).c_encoding());
    // Counts from 1, so January 1 gives 0 days' difference plus 1.
    now_.yearDay =
        static_cast<int>((days - chr::sys_days{chr::year(year) / chr::January / 1}).count()) + 1;
    now_.hour = hour;
    now_.minute = minute;
    now_.second = second;
    now_.hundredths = hundredths;
    subHundredthMs_ = 0;
}

// Works in milliseconds since midnight, then carries whole days into the date: 23:59:59.99 plus 25
// ms is 86,400,015, which gives the next day at 00:00:00.01 with 5 ms left over.
void HeadlessClock::advance(chr::milliseconds step) {
    const chr::sys_days today{chr::year(now_.year) / now_.month / now_.day};
    long long ms = ((now_.hour * 60LL + now_.minute) * 60 + now_.second) * 1000 +
                   now_.hundredths * 10 + subHundredthMs_ + step.count();
    const long long dayMs = 86'400'000;
    long long days = ms / dayMs;
    ms %= dayMs;
    // Division truncates toward zero, so a step back past midnight leaves a negative remainder: -1
    // ms becomes 86,399,999 on the day before.
    if (ms < 0) ms += dayMs, --days;
    const chr::year_month_day date{today + chr::days(days)};
    set(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
        static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(ms / 3'600'000),
        static_cast<int>(ms / 60'000 % 60), static_cast<int>(ms / 1000 % 60),
        static_cast<int>(ms / 10 % 100));
    // Must follow set(), which zeroes it; otherwise repeated 1 ms steps would never add up to a
    // hundredth.
    subHundredthMs_ = ms % 10;
}

int HeadlessClock::setTimeOfDay(int hour, int minute, int second, int hundredths) {
    // A refusal leaves the time and the count of settings untouched.
    if (refusal_ != 0) return refusal_;
    now_.hour = hour;
    now_.minute = minute;
    now_.second = second;
    now_.hundredths = hundredths;
    subHundredthMs_ = 0;
    ++timesSet_;
    return 0;
}

bool HeadlessKeyboard::wait(chr::milliseconds timeout) {
    ++waits_;
    while (!script_.empty()) {
        if (std::holds_alternative<std::uint8_t>(script_.front())) return true;
        if (auto* action = std::get_if<std::function<void()>>(&script_.front())) {
            // Taken off the script before it runs, so an action that waits or queues keys doesn't
            // meet itself again.
            const auto run = std::move(*action);
            script_.pop_front();
            run();
            continue;
        }
        auto& pause = std::get<Pause>(script_.front());
        // With a 250 ms pause and 100 ms timeouts, two calls time out; the third uses the last 50
        // ms and goes on to the next entry.
        const auto step = std::min(pause.left, timeout);
        clock_.advance(step);
        waited_ += step;
        pause.left -= step;
        timeout -= step;
        if (pause.left.count() <= 0) script_.pop_front();
        if (timeout.count() <= 0) return !script_.empty() && script_.front().index() == 0;
    }
    throw TerminalGone();
}

std::uint8_t HeadlessKeyboard::read() {
    // Pauses and actions are not skipped here, so wait must first have brought a byte to the
    // front.
    if (script_.empty() || script_.front().index() != 0) throw TerminalGone();
    const std::uint8_t b = std::get<std::uint8_t>(script_.front());
    script_.pop_front();
    return b;
}

HeadlessKeyboard& HeadlessKeyboard::type(std::string_view characters) {
    for (char c : characters) script_.emplace_back(static_cast<std::uint8_t>(c));
    return *this;
}

HeadlessKeyboard& HeadlessKeyboard::key(std::uint8_t scanCode) {
    script_.emplace_back(std::uint8_t{0});
    script_.emplace_back(scanCode);
    return *this;
}

HeadlessKeyboard& HeadlessKeyboard::byte(std::uint8_t b) {
    script_.emplace_back(b);
    return *this;
}

HeadlessKeyboard& HeadlessKeyboard::then(std::function<void()> action) {
    script_.emplace_back(std::move(action));
    return *this;
}

HeadlessKeyboard& HeadlessKeyboard::pause(chr::milliseconds length) {
    script_.emplace_back(Pause{length});
    return *this;
}

void HeadlessConsole::write(std::string_view text) {
    written_.append(text);
    video_.write(text, [this] { ++beeps_; });
}

std::optional<std::string> HeadlessEnvironment::get(std::string_view name) const {
    // The map's transparent std::less<> lets a string_view be looked up without building a string.
    const auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

namespace {
DriveMap rootAsC() {
    DriveMap drives;
    drives.map('C', "/");
    return drives;
}
}  // namespace

Headless::Headless() : Headless(rootAsC(), "/") {}
Headless::Headless(DriveMap drives, std::filesystem::path workingDirectory)
    : files(std::move(drives), std::move(workingDirectory)) {}

}  // namespace platform
