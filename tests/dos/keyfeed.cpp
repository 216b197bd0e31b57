// KEYFEED.COM, a resident test program: it plays a key script to the program that runs after
// it, through INT 16h, and at the script's markers dumps the screen (see key_script.h and
// docs/DOS_TESTING.md). The program is idle, its screen settled, whenever it asks for a key;
// that is when KEYFEED acts, and the log says when each key went and when the program asked
// again (its answer time), in the emulated time of the 8254 and the BIOS tick count.
//   KEYFEED C:\KEYS.TXT [C:\LOG.TXT]
#include "key_script.h"
#include "keyfeed_log.h"
#include "keyfeed_machine.h"

extern "C" volatile uint8_t program_segment_prefix[256];
extern "C" char __bss_end[];

// What the entry stub hands over and takes back.
struct Frame {
    uint16_t ax;
    uint8_t zeroFlag;
};
extern "C" Frame keyfeed_frame;
extern "C" uint16_t keyfeed_original_int16[2];
Frame keyfeed_frame;
uint16_t keyfeed_original_int16[2];

namespace keyfeed {
namespace {

constexpr unsigned kItemCapacity = 4000, kNames = 64, kPathCapacity = 80, kLineCapacity = 256;
constexpr uint8_t kHandled = 0, kPass = 1;

Item items[kItemCapacity];
char names[kNames][kNameCapacity];
Script script{items, kItemCapacity, names, kNames};

char logPath[kPathCapacity];
Log log;

// Where the script stands.
unsigned head = 0;
bool ended = false;
bool waitStarted = false;
uint32_t waitStart = 0;
uint64_t waitStartCounts = 0;
// The last key delivered, until the program asks again.
bool answerDue = false;
uint16_t lastKey = 0;
uint64_t lastKeyAt = 0;
// A dump taken but not yet written (DOS was busy).
bool dumpUnwritten = false;
char dumpPath[16];
ScreenDump dump;

// The BIOS tick count starts again at midnight, after 0x1800B0 ticks.
constexpr uint32_t kTicksPerDay = 0x1800B0;
uint32_t ticksSince(uint32_t start) {
    const uint32_t now = biosTicks();
    return now >= start ? now - start : now + kTicksPerDay - start;
}

void writeWhatWaits() {
    if (dosIsBusy()) return;
    if (dumpUnwritten) {
        writeFile(dumpPath, &dump, sizeof dump);
        dumpUnwritten = false;
    }
    if (logPath[0] && !log.empty()) {
        appendFile(logPath, log.text(), log.length());
        log.clear();
    }
}

void takeDump(const char* name, uint64_t now) {
    unsigned n = 0;
    for (const char* p = "C:\\"; *p;) dumpPath[n++] = *p++;
    for (const char* p = name; *p;) dumpPath[n++] = *p++;
    for (const char* p = ".DMP"; *p;) dumpPath[n++] = *p++;
    dumpPath[n] = '\0';
    takeScreen(dump);
    dumpUnwritten = true;
    log.line().add("dump ").add(name).add(" at ").addTime(now).end();
}

// Moves over the items that happen at this request: dumps, waits that have run out, the end.
// Stops at a key to deliver or a wait still running.
void settle(uint64_t now) {
    while (!ended) {
        if (head == script.count) {
            ended = true;
            return;
        }
        const Item& item = script.items[head];
        switch (item.kind) {
            case Kind::kKey:
                return;
            case Kind::kQuit:
                ended = true;
                return;
            case Kind::kDump:
                if (dumpUnwritten) return;  // the last one is still to be written
                takeDump(script.names[item.value], now);
                break;
            case Kind::kWait:
                if (!waitStarted) {
                    waitStarted = true, waitStart = biosTicks(), waitStartCounts = now;
                }
                if (ticksSince(waitStart) < item.value) return;
                log.line().add("wait ").addNumber(item.value).add(" at ").addTime(waitStartCounts);
                log.add(" until ").addTime(now).end();
                waitStarted = false;
                break;
        }
        ++head;
    }
}

bool isKeyRequest(uint8_t function) {
    return function == 0x00 || function == 0x01 || function == 0x10 || function == 0x11;
}

// Functions 00h and 01h know only the keys of the 84-key keyboard: the grey keys' E0 is 00.
uint16_t asAskedFor(uint16_t key, uint8_t function) {
    if (function >= 0x10 || (key & 0xFF) != 0xE0 || key < 0x100) return key;
    return static_cast<uint16_t>(key & 0xFF00);
}

uint8_t answer(uint8_t function) {
    const bool read = function == 0x00 || function == 0x10;
    for (;;) {
        const uint64_t now = countsSinceMidnight();
        if (answerDue) {
            log.line().add("key ").addHex(lastKey).add(" at ").addTime(lastKeyAt);
            log.add(" answer ").addTime(now).end();
            answerDue = false;
        }
        writeWhatWaits();
        settle(now);
        writeWhatWaits();
        if (ended) return kPass;
        const Item& item = script.items[head];
        if (item.kind == Kind::kKey) {
            keyfeed_frame.ax = asAskedFor(item.value, function);
            keyfeed_frame.zeroFlag = 0;
            if (read) {
                ++head;
                // The key goes now, after KEYFEED's own work for this request.
                answerDue = true, lastKey = item.value, lastKeyAt = countsSinceMidnight();
            }
            return kHandled;
        }
        if (!read) {
            keyfeed_frame.zeroFlag = 1;
            return kHandled;
        }
        idleUntilInterrupt();
    }
}

// The command tail's next word, copied as a NUL-ended path; false when there is none.
bool nextWord(unsigned& at, char (&path)[kPathCapacity]) {
    const unsigned length = program_segment_prefix[0x80];
    auto tail = [](unsigned i) { return static_cast<char>(program_segment_prefix[0x81 + i]); };
    while (at < length && (tail(at) == ' ' || tail(at) == '\t')) ++at;
    unsigned n = 0;
    while (at < length && tail(at) != ' ' && tail(at) != '\t' && tail(at) != '\r') {
        if (n + 1 < kPathCapacity) path[n++] = tail(at);
        ++at;
    }
    path[n] = '\0';
    return n > 0;
}

// Why KEYFEED did not stay, on the screen and, for the test that looks there, in the log.
bool refuse(Log& message) {
    say(message.text());
    if (logPath[0]) writeFile(logPath, message.text(), message.length());
    return false;
}

bool failLine(unsigned number, const char* reason) {
    Log message;
    message.line().add("KEYFEED: line ").addNumber(number).add(": ").add(reason).end();
    return refuse(message);
}

bool readScript(const char* path) {
    const int handle = openForReading(path);
    if (handle < 0) {
        Log message;
        message.line().add("KEYFEED: cannot open the key script ").add(path).end();
        return refuse(message);
    }
    char chunk[128], line[kLineCapacity];
    unsigned length = 0, number = 1;
    bool fine = true;
    for (int got; fine && (got = readFrom(handle, chunk, sizeof chunk)) > 0;) {
        for (int i = 0; fine && i < got; ++i) {
            if (chunk[i] != '\n') {
                if (length < kLineCapacity)
                    line[length++] = chunk[i];
                else
                    fine = failLine(number, "longer than 256 characters");
                continue;
            }
            const LineError error = addLine(script, line, length);
            if (error != LineError::kNone) fine = failLine(number, describe(error));
            length = 0, ++number;
        }
    }
    if (fine && length) {
        const LineError error = addLine(script, line, length);
        if (error != LineError::kNone) fine = failLine(number, describe(error));
    }
    closeFile(handle);
    return fine;
}

}  // namespace
}  // namespace keyfeed

extern "C" uint8_t keyfeed_request() {
    using namespace keyfeed;
    const uint8_t function = static_cast<uint8_t>(keyfeed_frame.ax >> 8);
    if (ended || !isKeyRequest(function)) {
        writeWhatWaits();
        return kPass;
    }
    return answer(function);
}

extern "C" int dos_main() {
    using namespace keyfeed;
    asm volatile("cli");
    const uint64_t start = countsSinceMidnight();
    asm volatile("sti");
    unsigned at = 0;
    char scriptPath[kPathCapacity];
    if (!nextWord(at, scriptPath)) {
        say("usage: KEYFEED <key script> [<log>]\r\n");
        return 2;
    }
    nextWord(at, logPath);
    rememberOwnProcess();
    findDosBusyFlag();
    if (!readScript(scriptPath)) return 1;
    if (logPath[0]) {
        log.line().add("start at ").addTime(start).end();
        if (!writeFile(logPath, log.text(), log.length())) {
            say("KEYFEED: cannot write the log\r\n");
            return 1;
        }
        log.clear();
    }
    hookKeyboardInterrupt();
    stayResident(reinterpret_cast<uintptr_t>(__bss_end));
}
