#include "brisvane/testing/files.hpp"

#include <fstream>
#include <random>
#include <sstream>

#include <fmt/format.h>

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

std::string read_file(const fs::path& path) {
    const std::ifstream file(path, std::ios::binary);
    if (!file) give_up("cannot read " + path.string());
    std::ostringstream content;
    content << file.rdbuf();
    return std::move(content).str();
}

void write_file(const fs::path& path, std::string_view bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file << bytes << std::flush;
    if (!file) give_up("cannot write " + path.string());
}

}  // namespace brisvane::testing
