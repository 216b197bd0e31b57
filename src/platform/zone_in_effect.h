// The C library's local time set to a zone for a scope, and put back as it was after it: how
// the host programs read the tz database's clock of a zone.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace platform {

class ZoneInEffect {
  public:
    // `setting` is a TZ value: ":<zone file>" or a POSIX TZ string.
    explicit ZoneInEffect(const std::string& setting) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        ::setenv("TZ", setting.c_str(), 1);
        ::tzset();
    }
    ~ZoneInEffect() {
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ZoneInEffect(const ZoneInEffect&) = delete;
    ZoneInEffect& operator=(const ZoneInEffect&) = delete;

  private:
    std::optional<std::string> saved_;
};

}  // namespace platform
