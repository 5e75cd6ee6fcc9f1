#include "brisvane/testing/files.hpp"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include <fmt/format.h>

#include "brisvane/base/path.hpp"
#include "give_up.hpp"

namespace brisvane::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device random;
    do {
        path_ = fs::temp_directory_path() / fmt::format("brisvane-{:08x}", random());
    } while (!fs::create_directory(path_));
}

TempDir::~TempDir() {
    // What cannot be removed here goes with the rig's own folder, which holds this one.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

fs::path TempDir::operator/(const char* name) const {
    return path_ / path_from_utf8(name);
}

std::string read_file(const fs::path& path) {
    const std::ifstream file(path, std::ios::binary);
    if (!file) give_up("cannot read " + display_path(path));
    std::ostringstream content;
    content << file.rdbuf();
    return std::move(content).str();
}

void write_file(const fs::path& path, std::string_view bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file << bytes << std::flush;
    if (!file) give_up("cannot write " + display_path(path));
}

std::size_t count_files(const fs::path& folder, std::string_view prefix, std::string_view suffix,
                        std::uintmax_t larger_than) {
    return static_cast<std::size_t>(
        std::ranges::count_if(fs::directory_iterator(folder), [&](const auto& entry) {
            const std::string name = display_path(entry.path().filename());
            std::error_code gone;
            const std::uintmax_t size = fs::file_size(entry.path(), gone);
            return name.starts_with(prefix) && name.ends_with(suffix) && !gone && size > larger_than;
        }));
}

}  // namespace brisvane::testing
