// A small program of the screen service for the terminal tests: it paints a screen image, keeps
// the clock line, and shows the DOS code of every key it gets. F10 ends it.
#include <cstdio>
#include <string>

#include "platform/dos_keys.h"
#include "platform/posix/terminal.h"
#include "screen/control_block.h"
#include "screen/service.h"
#include "support/raw_keys.h"

namespace {

// Paints the image once, then waits for a key, writes its code into the same image and puts that
// out again, until F10 returns 0. Other ways out are exceptions, which main turns into exit
// statuses, so restoring the display is left to main.
int run(platform::Terminal& terminal) {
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
    std::array<std::uint8_t, 1> item{' '};
    std::array<std::uint8_t, 80> help;
    help.fill(' ');
    block.normalAttribute = 0x1F;
    auto& field = block.field(1);
    field.row = 10;
    field.column = 16;
    field.displayLength = 1;
    field.itemLength = 1;
    service.BINDFLD(block, item, help, pictures.at(screen::PictureBlock::kAny));
    field.kind = screen::kInputUnpainted;
    service.VIDEOPUT(map);
    for (;;) {
        const auto key = screen::RawKeys::wait(service, block);
        // A raw value of 0 means the key has only a scan code. Otherwise a nonzero code marks a
        // control key, and a plain character shows its raw value, so 'A' with code 0 gives "char
        // 65".
        const std::string shown = key.raw == 0    ? "scan " + std::to_string(key.code)
                                  : key.code != 0 ? "control " + std::to_string(key.code)
                                                  : "char " + std::to_string(key.raw);
        // Blanks the old text first, since a shorter one would leave its tail: "char 65" over
        // "control 13" would read "char 65 13".
        map.fill(10, 16, 40, ' ', 0x1F);
        map.text(10, 16, shown, 0x1F);
        service.VIDEOPUT(map);
        // Tested after the repaint, so F10's own code is put on the screen before the program
        // ends.
        if (key.raw == 0 && key.code == dos::kF10) return 0;
    }
}

}  // namespace

int main() {
    // The drives as tlv takes them (the key test reads no file).
    platform::SystemEnvironment environment;
    // Built outside the try block so that the handlers can still reach its display.
    platform::Terminal terminal{environment, platform::DriveMap::fromEnvironment(environment)};
    try {
        const int status = run(terminal);
        terminal.display.restore();
        return status;
    } catch (const platform::Interrupted& e) {
        terminal.display.restore();
        // The shell's convention for death by signal: SIGINT, 2, gives 130.
        return 128 + e.signal;
    } catch (const platform::TerminalGone&) {
        terminal.display.restore();
        // The status a hangup would give, 128 plus SIGHUP's 1.
        return 129;
    } catch (const std::exception& e) {
        // Restored before printing, so that the message is not written onto the painted screen.
        terminal.display.restore();
        std::fprintf(stderr, "tlv-keys: %s\n", e.what());
        return 1;
    }
}
