/*
 * Shows a screen on which an hour, minute and second are typed or stepped, then written to the
 * system clock. The three numbers are held twice: as integers for the arithmetic and as two-digit
 * text for the screen fields. Each turn of the loop in TLVSETIM copies the integers to the text,
 * runs VIDEOIO, reads the text back, applies the ending key and wraps the results. setClock thus
 * gets wrapped numbers, and a refusal it leaves in help_ is there for the next VIDEOIO.
 */
#include "clocks/tlv_setim.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/dos_keys.h"
#include "screen/bind_field.h"
#include "screen/text_item.h"

namespace clocks {
namespace {

constexpr std::string_view kHelp = "Press [Esc] to Return to Menu.";
constexpr std::uint8_t kFrame = 0x1B, kText = 0x1F, kNote = 0x1E;

// One wrap brings a unit back into range; no carry passes to the next unit.
int wrapOnce(int value, int range) {
    // A single step is enough for minutes and seconds, as 99 becomes 39, but an hour of 99 becomes
    // 75 and is still out of range.
    if (value >= range) return value - range;
    if (value < 0) return value + range;
    return value;
}

std::string refusal(int error) {
    if (error == EPERM || error == EACCES)
        return "The clock was not set: setting the time of day needs administrator rights.";
    return std::string("The clock was not set: ") + std::strerror(error) + ".";
}

}  // namespace

screen::ScreenImage calibrationMap() {
    screen::ScreenImage map;
    // Later calls paint over earlier ones. The blue panel is laid down whole, and rows 7, 8 and 19
    // are then set back to 0x07, which parts it into three boxes.
    for (int row = 1; row <= screen::kMapRows; ++row) map.fill(row, 1, 80, ' ', 0x07);
    for (int row = 1; row <= 24; ++row) map.fill(row, 13, 67, ' ', kText);
    map.doubleFrame(1, 13, 6, 67, kFrame);
    map.text(2, 21, "Time of Day Calibration Program", kNote);
    map.text(5, 21, "Current System Time:", kText);
    map.doubleFrame(9, 13, 18, 67, kFrame);
    map.text(10, 24, "HH:MM:SS", kText);
    // In code page 437 these four bytes are the left, right, up and down arrows.
    map.text(10, 35, "\x1B\x1A to select field. \x18\x19 to", kText);
    map.text(11, 26, ":", kText);
    map.text(11, 29, ":", kText);
    map.fill(11, 24, 25, 0, 0x1E);
    map.fill(11, 27, 28, 0, 0x1E);
    map.fill(11, 30, 31, 0, 0x1E);
    map.text(11, 35, "change value by 1 unit.", kText);
    map.text(12, 35, "Page Up/Down to change by 5.", kText);
    map.text(13, 17, "Press [F1] to change Current System Time to what", kText);
    map.text(14, 17, "you have entered above.-*", kText);
    map.text(15, 17, "You may enter either 24-hour times (i.e. 1:00 PM", kText);
    map.text(16, 17, "is 13:00) or enter the hour and press [F5] to", kText);
    map.text(17, 17, "change it to PM (04:15 PM becomes 16:15).", kText);
    map.fill(19, 13, 67, ' ', 0x07);
    map.singleFrame(20, 13, 24, 67, kFrame);
    map.text(21, 15, "*- Suggestion: Dial your Time-of-Day number for your", kNote);
    map.text(22, 18, "local phone company. Enter the value of the next", kNote);
    map.text(23, 18, "\"bong\".  Then press [F1] as soon as you hear it.", kNote);
    map.fill(7, 13, 67, ' ', 0x07);
    map.fill(8, 13, 67, ' ', 0x07);
    map.border = 1;
    map.palette = platform::Display::kDefaultPalette;
    return map;
}

void TlvSetim::showEntry() {
    screen::setTwoDigits(hours_, hour_);
    screen::setTwoDigits(minutes_, minute_);
    screen::setTwoDigits(seconds_, second_);
}

void TlvSetim::readEntry() {
    hour_ = screen::twoDigitValue(hours_);
    minute_ = screen::twoDigitValue(minutes_);
    second_ = screen::twoDigitValue(seconds_);
}

// Sends the entry to the system clock with zero hundredths. Success changes nothing on the screen;
// a failure replaces the help line and beeps.
void TlvSetim::setClock() {
    // An hour the wrap cannot bring below 24 is no time of day: nothing is asked of the system.
    const int error =
        hour_ > 23 ? EINVAL : service_.platform().clock.setTimeOfDay(hour_, minute_, second_, 0);
    if (error == 0) return;
    screen::setText(help_, hour_ > 23 ? "The clock was not set: " + std::to_string(hour_) +
                                            " is no hour of the day."
                                      : refusal(error));
    service_.beep();
}

void TlvSetim::TLVSETIM() {
    screen::ControlBlock block(3);
    screen::PictureBlock pictures;
    block.normalAttribute = 0x1E;
    // Just right of the label "Current System Time:", which fills columns 21 to 40 of row 5 in
    // calibrationMap.
    block.clockRow = 5;
    block.clockColumn = 43;
    block.clockFormat = screen::ClockFormat::kT24H;
    screen::setText(help_, kHelp);
    std::array<std::array<std::uint8_t, 2>*, 3> items = {&hours_, &minutes_, &seconds_};
    for (int i = 1; i <= 3; ++i) {
        auto& item = *items[static_cast<std::size_t>(i - 1)];
        // The fields start at columns 24, 27 and 30, two wide, matching the cells that
        // calibrationMap fills on row 11; move both together.
        screen::bindField(service_, block, i, {11, 24 + 3 * (i - 1), 2}, item, help_,
                          pictures.at(screen::PictureBlock::kDigits));
        item = {'1', '1'};  // the probe value of a display item
        service_.WHAT_TYPE_NBR(block, item);
    }
    const screen::ScreenImage map = calibrationMap();
    service_.VIDEOPUT(map);
    const platform::ClockTime now = service_.platform().clock.now();
    hour_ = now.hour, minute_ = now.minute, second_ = now.second;

    block.next = 1;
    for (;;) {
        showEntry();
        const int c = block.next;
        block.current = c;
        service_.VIDEOIO(block);
        screen::setText(help_, kHelp);  // a message shows for one step only
        readEntry();
        const int key = block.field(c).endingKey;
        // A reference, so that a step below changes the member itself: at minute 57, Page Up makes
        // 62, which wraps to 2 and leaves the hour alone.
        int& unit = c == 1 ? hour_ : c == 2 ? minute_ : second_;
        struct Step {
            int key, delta;
        };
        static constexpr Step kSteps[] = {
            {dos::kPageUp, 5}, {dos::kPageDown, -5}, {dos::kUp, 1}, {dos::kDown, -1}};
        for (const auto& step : kSteps) {
            if (key != step.key) continue;
            unit += step.delta;
            block.next = c;
        }
        // F10 enters the next full minute of the system clock. Here the carry does reach the hour,
        // 23:59 becoming 00:00, so it is done before wrapOnce, which would drop it.
        if (key == dos::kF10) {
            const platform::ClockTime t = service_.platform().clock.now();
            hour_ = t.hour, minute_ = t.minute + 1, second_ = 0;
            if (minute_ == 60) minute_ = 0, ++hour_;
            if (hour_ == 24) hour_ = 0;
        }
        // 4 becomes 16; a second press makes 28, which wraps back to 4.
        if (key == dos::kF5) hour_ += 12;
        hour_ = wrapOnce(hour_, 24);
        minute_ = wrapOnce(minute_, 60);
        second_ = wrapOnce(second_, 60);
        // Runs after the wraps, so an hour stepped to 24 is sent as 0, and after the help text was
        // reset, so a refusal is not overwritten at once. The loop then goes on with the entry
        // kept.
        if (key == dos::kF1) setClock();
        if (key == dos::kEscape) break;
    }
    service_.VIDEOCLR();
}

}  // namespace clocks
