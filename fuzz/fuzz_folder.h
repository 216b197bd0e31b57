// A fuzz target's own folder below the temporary directory, made at its first input and
// removed when the target ends: thousands of runs leave nothing behind.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace fuzzing {

class FuzzFolder {
  public:
    explicit FuzzFolder(const std::string& prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) ::abort();
        path_ = pattern;
    }
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace fuzzing
