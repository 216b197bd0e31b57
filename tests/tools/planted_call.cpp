// A file the layer-link test plants in a layer of its own at the calendar's place (over the
// platform alone): once calling down into the platform, which links, and once, with
// TLV_PLANTED_CALL_UP, calling up into the rules, which must not. With
// TLV_PLANTED_CALL_BACKEND it stands among the platform's portable helpers (over nothing) and
// calls the POSIX backend, which they must not either.
#include <string>

#include "platform/cp437.h"
#include "platform/posix/host_file.h"
#include "rules/rules_file.h"

namespace planted {

#ifdef TLV_PLANTED_CALL_UP
int call(platform::Files& files, rules::RulesRecord& record) {
    return rules::readRules(files, "C:\\LOCALDST.DB", record);
}
#elif defined(TLV_PLANTED_CALL_BACKEND)
std::optional<std::string> call(const std::filesystem::path& file) {
    return platform::readBoundedText(file, 64);
}
#else
std::string call(std::string_view bytes) {
    return platform::cp437::toUtf8(bytes);
}
#endif

}  // namespace planted
