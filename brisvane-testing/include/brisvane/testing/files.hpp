#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace brisvane::testing {

/// A new, empty folder that is removed with everything in it.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
    /// A literal is taken as UTF-8, which a path's own constructor does not do on Windows.
    std::filesystem::path operator/(const char* name) const;

private:
    std::filesystem::path path_;
};

/// The bytes of a file; a file that cannot be read ends the test as failed.
std::string read_file(const std::filesystem::path& path);

/// Creates or replaces a file, and creates the folders above it; a failure ends the test as failed.
void write_file(const std::filesystem::path& path, std::string_view bytes);

/// How many files in `folder` have names that begin with `prefix` and end with `suffix`, and more than
/// `larger_than` bytes. A file that goes while it is looked at is not counted.
std::size_t count_files(const std::filesystem::path& folder, std::string_view prefix, std::string_view suffix,
                        std::uintmax_t larger_than = 0);

}  // namespace brisvane::testing
