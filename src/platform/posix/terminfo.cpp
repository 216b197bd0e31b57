#include "platform/posix/terminfo.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

#include <term.h>  // terminfo: setupterm, tigetstr, tiparm (libtinfo); last, for its macros

namespace platform::terminfo {
namespace {

// Terminfo delays ("$<5>") are for real serial terminals, which waited for the slow ones to
// finish; every terminal a user has today needs none, and printed they show as text.
std::string withoutDelays(std::string text) {
    for (std::size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
        const std::size_t end = text.find('>', at);
        if (end == std::string::npos) break;
        const bool delay = std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at + 2),
                                       text.begin() + static_cast<std::ptrdiff_t>(end), [](char c) {
                                           return std::isdigit(static_cast<unsigned char>(c)) ||
                                                  c == '.' || c == '*' || c == '/';
                                       });
        if (delay)
            text.erase(at, end + 1 - at);
        else
            at += 2;
    }
    return text;
}

// Whether tmux is the terminal directly outside: its own TERM, or a screen TERM in tmux that
// is not GNU screen's (inside screen within tmux, a wrapped request would show as text).
bool tmuxOutside(const Environment& environment) {
    const std::string term = environment.get("TERM").value_or("");
    const bool inTmux = !environment.get("TMUX").value_or("").empty();
    const bool inScreen = !environment.get("STY").value_or("").empty();
    return term.starts_with("tmux") || (term.starts_with("screen") && inTmux && !inScreen);
}

}  // namespace

bool load() {
    int error = 0;
    constexpr int kSetuptermOk = 0;  // curses' OK, which term.h alone does not define
    return setupterm(nullptr, STDOUT_FILENO, &error) == kSetuptermOk;
}

std::string string(const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
    return withoutDelays(value);
}

std::string withParameters(const std::string& format, long a, long b) {
    if (format.empty()) return "";
    char* out = tiparm(format.c_str(), a, b);
    return out ? withoutDelays(out) : "";
}

const std::string& Parameterised::operator()(long a, long b) const {
    const auto [at, added] = made_->try_emplace({a, b});
    if (added) at->second = withParameters(format_, a, b);
    return at->second;
}

int number(const char* name) {
    return tigetnum(name);
}

bool flag(const char* name) {
    return tigetflag(name) > 0;
}

std::string throughTmux(const Environment& environment, const std::string& request) {
    if (!tmuxOutside(environment)) return "";
    std::string doubled;
    for (char c : request) doubled += c == '\x1b' ? std::string("\x1b\x1b") : std::string(1, c);
    return "\x1bPtmux;" + doubled + "\x1b\\";
}

}  // namespace platform::terminfo
