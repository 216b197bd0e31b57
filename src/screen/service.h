// The screen service VIDEOIO: paints screen maps, binds fields to the screen modules' items,
// runs one form step at a time with the field editor, keeps the clock line and blanks an idle
// screen. There is one for the whole program.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/platform.h"
#include "screen/control_block.h"
#include "screen/screen_image.h"

namespace screen {

class ScreenService {
  public:
    explicit ScreenService(platform::Platform& platform) : platform_(platform) {}

    // Binds field `block.current` to an item, its help text (80 characters) and its picture.
    void BINDFLD(ControlBlock& block, std::span<std::uint8_t> item,
                 std::span<const std::uint8_t> help, std::span<const std::uint8_t> picture);
    // One form step; returns 1 when the current field's item is unchanged, else 0.
    int VIDEOIO(ControlBlock& block);
    void VIDEOPUT(const ScreenImage& map);
    void VIDEOCLR();
    // Classifies the current field's numeric item from the probe value of ones in it.
    void WHAT_TYPE_NBR(ControlBlock& block, std::span<std::uint8_t> item);

    void beep();
    platform::Platform& platform() { return platform_; }

    // Paints one field's item into its cells (the refresh pass for one field).
    void paintField(const FieldEntry& field);

    struct Key {
        std::uint8_t raw;  // the first byte; 0 for an extended key
        int code;          // the key code for control and extended keys, 0 for a character
    };

  private:
    // Screens get their keys through VIDEOIO only; the key test program shows every raw key as
    // the key reader hands it over (tests/support/raw_keys.h).
    friend struct RawKeys;

    void detectDisplay(ControlBlock& block);
    void blackAndWhitePass();
    void refreshPass(ControlBlock& block);
    void saveItem(const FieldEntry& field);
    bool sameAsSaved(const FieldEntry& field) const;

    // Key reader (clock line, idle blanking).
    Key readKey(ControlBlock& block, FieldEntry& field);
    void refreshClock(const ControlBlock& block, const platform::ClockTime& now, long long idle,
                      long long timeout);
    void blank();
    void wake();

    // Field editor.
    struct Edit;
    void editField(ControlBlock& block, FieldEntry& field, int& endRow, int& endColumn);
    void typeCharacter(Edit& edit, std::uint8_t ch);
    bool editingKey(Edit& edit, int code);
    void showItem(Edit& edit);
    void writeBack(Edit& edit);
    void placeMarker(int row, int column);
    void removeMarker();

    platform::Platform& platform_;
    bool detected_ = false;
    char displayKind_ = 0;
    bool blackAndWhite_ = false;
    std::uint8_t lastBorderByte_ = 0;
    std::array<std::uint8_t, 80> saveArea_{};
    std::size_t savedLength_ = 0;
    bool insertMode_ = false;
    bool blanked_ = false;
    std::array<std::uint8_t, platform::kVideoBytes> blankCopy_{};
    // The insert marker's place and the eight cells it covers.
    bool markerShown_ = false;
    int markerRow_ = 0, markerColumn_ = 0;
    std::array<std::uint8_t, 16> underMarker_{};
};

}  // namespace screen
