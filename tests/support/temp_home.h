// A temporary folder mapped as drive C:, with the companion files a home directory needs.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/headless.h"

namespace testing_support {

// Owns a fresh temporary folder for the lifetime of the object: the constructor creates it and the
// destructor deletes it with its contents. The file helpers resolve their names through path, and
// drives maps the same folder as C:, so files written here are the ones found on that drive.
class TempDrive {
  public:
    TempDrive() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tlv-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer.
        root_ = ::mkdtemp(pattern.data());
    }
    ~TempDrive() {
        std::error_code ignored;
        // Restores owner rights on the root folder, in case a test removed them, since deletion
        // needs them. The error code overloads keep filesystem errors from throwing out of the
        // destructor.
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    // A copy would delete the same folder a second time, while the other object still used it.
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // Never outside the folder: a leading slash does not make the path absolute.
    std::filesystem::path path(const std::string& relative) const {
        // "/a/b" becomes "a/b" first; joining an absolute path would discard root_.
        return root_ / std::filesystem::path(relative).relative_path();
    }

    void write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
        std::filesystem::create_directories(path(relative).parent_path());
        std::ofstream out(path(relative), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    void write(const std::string& relative, const std::string& text) const {
        write(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    std::vector<std::uint8_t> read(const std::string& relative) const {
        std::ifstream in(path(relative), std::ios::binary);
        // A file that cannot be opened yields an empty vector, just like an empty file; exists
        // tells them apart.
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& relative) const {
        return std::filesystem::exists(path(relative));
    }

    // The companion files of a home directory in the folder `relative`.
    void companions(const std::string& relative, bool withCityFile = true) const {
        // An empty name means the root folder itself.
        const std::string folder = relative.empty() ? "" : relative + "/";
        for (const char* name : {"zone-fix.com", "tlv.exe", "daykeep.com", "preview.bat"})
            write(folder + name, std::string("stand-in"));
        if (withCityFile) write(folder + "cityzone.db", std::vector<std::uint8_t>(11041, 0));
    }

    platform::DriveMap drives() const {
        platform::DriveMap map;
        map.map('C', root_);
        return map;
    }

  private:
    std::filesystem::path root_;
};

// Makes a file older by `age` than the file system stamped it: in the file system's clock, as
// the program reads ages, not the process's (which libfaketime may move, and which libstdc++'s
// file clock then moves twice). True when it could.
inline bool ageFile(const std::filesystem::path& file, std::chrono::seconds age) {
    struct stat stamped {};
    if (::stat(file.c_str(), &stamped) != 0) return false;
    const timespec older{stamped.st_mtime - static_cast<time_t>(age.count()), 0};
    const timespec times[2] = {older, older};
    return ::utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
}

}  // namespace testing_support
