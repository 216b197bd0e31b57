/*
 * Resolves a path one component at a time, keeping a resolved prefix and a queue of names still to
 * walk. A link's target is put at the front of the queue, so links inside targets get the same
 * checks as those in the path itself. The walk ends when the queue is empty, at the first entry
 * that is missing or no folder, or with an error.
 */
#include "platform/posix/link_walk.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <string>

namespace platform {
namespace fs = std::filesystem;
namespace {

// As many links as the kernel follows in one path before it gives up with ELOOP.
constexpr int kMostLinks = 40;

// Whether a link in a folder may be followed (see resolveLinks).
LinkRefusal refusalOf(const struct stat& folder, const struct stat& link) {
    const uid_t user = ::geteuid();
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    // For user 1000 and a /tmp owned by root, a link of user 1001 is refused here; in an ordinary
    // folder the next test refuses it. A link of the shared folder's owner passes here but must
    // still belong to the user or root below.
    if (shared && link.st_uid != folder.st_uid && link.st_uid != user)
        return LinkRefusal::kSharedFolder;
    if (link.st_uid != user && link.st_uid != 0) return LinkRefusal::kOthersLink;
    return LinkRefusal::kNone;
}

// Puts the path's names before those waiting, in order: a/b before c gives a, b, c. The root is
// dropped, so the caller must reset its position for an absolute path.
void prepend(std::deque<std::string>& parts, const fs::path& path) {
    std::deque<std::string> front;
    for (const auto& part : path.relative_path()) front.push_back(part.string());
    parts.insert(parts.begin(), front.begin(), front.end());
}

}  // namespace

WalkedPath resolveLinks(const fs::path& absolute) {
    WalkedPath walked;
    std::deque<std::string> parts;
    prepend(parts, absolute);
    fs::path at = "/";
    int links = 0;
    while (!parts.empty()) {
        const std::string part = std::move(parts.front());
        parts.pop_front();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // The prefix holds no links, so this is the real parent, as for the kernel; the parent
            // of / is / itself.
            at = at.parent_path();
            continue;
        }
        const fs::path next = at / part;
        struct stat entry {};
        const int found = ::lstat(next.c_str(), &entry) == 0 ? 0 : errno;
        if (found != 0 || !S_ISLNK(entry.st_mode)) {
            at = next;
            // What is missing (or no folder) is kept as it is named, for a file to be made.
            if (found != 0 || !S_ISDIR(entry.st_mode)) {
                // Nothing below this entry can be looked up, so the remaining names are appended
                // unchecked, and a .. among them is folded by name alone.
                for (const auto& rest : parts)
                    if (!rest.empty() && rest != ".") at /= rest;
                walked.path = at.lexically_normal();
                return walked;
            }
            continue;
        }
        // Counted over the whole path: 40 links are followed and the 41st ends the walk, which
        // also stops a link to itself.
        if (++links > kMostLinks) {
            walked.error = ELOOP;
            return walked;
        }
        struct stat folder {};
        if (::stat(at.c_str(), &folder) == 0) walked.why = refusalOf(folder, entry);
        if (walked.why != LinkRefusal::kNone) {
            walked.error = EACCES;
            walked.refused = next;
            return walked;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(next.c_str(), target.data(), target.size());
        if (length < 0) {
            walked.error = errno;
            return walked;
        }
        // readlink adds no terminator; its return value is the only measure of the target's
        // length.
        target.resize(static_cast<std::size_t>(length));
        const fs::path leads(target);
        // A relative target starts from the link's own folder, where the prefix still stands: /a/l
        // leading to ../b, with c waiting, becomes /b/c.
        if (leads.is_absolute()) at = "/";
        prepend(parts, leads);
    }
    walked.path = at.lexically_normal();
    return walked;
}

std::string linkRefusalText(LinkRefusal why) {
    switch (why) {
        case LinkRefusal::kNone:
            break;
        case LinkRefusal::kSharedFolder:
            return "a link another user put in a shared folder";
        case LinkRefusal::kOthersLink:
            return "a link that another user owns";
    }
    return "";
}

}  // namespace platform
