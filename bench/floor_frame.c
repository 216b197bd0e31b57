/* The floor of the first-frame measure: the least a terminfo program does to show a frame.
 * It looks the terminal up, switches to the alternate screen and clears it through terminfo,
 * writes the bytes it is given (tlv's own first frame, as the probe recorded it) and then
 * waits for the end of its input. C, linked with libc and libtinfo only: what is left of a
 * start when no C++ library, no file check and no frame building is done.
 *   floor_frame BYTES */
#include <curses.h>
#include <poll.h>
#include <string.h>
#include <term.h>
#include <unistd.h>

static int writeAll(const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = write(STDOUT_FILENO, bytes, size);
        if (n <= 0) return -1;
        bytes += n;
        size -= (size_t)n;
    }
    return 0;
}

/* terminfo's sequences are gathered here and go out with the frame in one write. */
static char sequences[256];
static size_t gathered;

static int outputByte(int c) {
    if (gathered == sizeof sequences) return EOF;
    sequences[gathered++] = (char)c;
    return c;
}

static void capability(const char* name) {
    const char* sequence = tigetstr(name);
    if (sequence != NULL && sequence != (char*)-1) tputs(sequence, 1, outputByte);
}

int main(int argc, char** argv) {
    int error = 0;
    if (argc != 2 || setupterm(NULL, STDOUT_FILENO, &error) != OK) return 1;
    capability("smcup");
    capability("clear");
    if (writeAll(sequences, gathered) != 0 || writeAll(argv[1], strlen(argv[1])) != 0) return 1;
    struct pollfd input = {STDIN_FILENO, POLLIN, 0};
    char byte;
    while (poll(&input, 1, -1) >= 0 && read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}
