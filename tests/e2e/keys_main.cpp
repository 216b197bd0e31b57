// A small program of the screen service for the terminal tests: it paints a screen image, keeps
// the clock line, and shows the DOS code of every key it gets. F10 ends it.
#include <cstdio>
#include <string>

#include "platform/dos_keys.h"
#include "platform/terminal.h"
#include "screen/control_block.h"
#include "screen/fatal.h"
#include "screen/service.h"

int main() {
    platform::Terminal terminal;
    try {
        terminal.display.setTextMode();
        screen::ScreenService service(terminal.platform);
        screen::ScreenImage map;
        map.border = 1;
        map.palette = platform::Display::kDefaultPalette;
        for (int row = 1; row <= 25; ++row) map.fill(row, 1, 80, ' ', 0x1F);
        map.doubleFrame(3, 10, 7, 70, 0x1E);
        map.text(5, 20, "Key test: press keys, F10 ends", 0x1F);
        map.text(10, 5, "Last key:", 0x1F);
        map.text(12, 5, "\x01\x02\x03\x04\x05\x06 \xB0\xB1\xB2\xDB \xC4\xC5\xB3", 0x1F);

        screen::ControlBlock block(1);
        screen::PictureBlock pictures;
        std::array<std::uint8_t, 1> choice{' '};
        std::array<std::uint8_t, 80> help;
        help.fill(' ');
        block.normalAttribute = 0x1F;
        auto& field = block.field(1);
        field.row = 10;
        field.column = 16;
        field.displayLength = 1;
        field.itemLength = 1;
        service.BINDFLD(block, choice, help, pictures.at(screen::PictureBlock::kSelection));
        field.kind = screen::kInput;
        field.editAttribute = 0x70;
        service.VIDEOPUT(map);
        for (;;) {
            block.current = 1;
            service.VIDEOIO(block);
            const std::string shown = field.selection != 0
                                          ? "char " + std::to_string(field.selection)
                                          : "key " + std::to_string(field.endingKey);
            map.fill(10, 18, 40, ' ', 0x1F);
            map.text(10, 18, shown, 0x1F);
            service.VIDEOPUT(map);
            if (field.selection == 0 && field.endingKey == dos::kF10) break;
        }
        terminal.display.restore();
        return 0;
    } catch (const platform::Interrupted& e) {
        terminal.display.restore();
        return 128 + e.signal;
    } catch (const platform::TerminalGone&) {
        terminal.display.restore();
        return 129;
    } catch (const std::exception& e) {
        terminal.display.restore();
        std::fprintf(stderr, "tlv-keys: %s\n", e.what());
        return 1;
    }
}
