// Feeds the files of a corpus folder to a fuzz target once each, so that the ordinary test runs keep old
// findings fixed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <fmt/core.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void replay(const std::filesystem::path& path) {
    fmt::print(stderr, "{}\n", path.string());
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> input(std::istreambuf_iterator<char>(file), {});
    input.shrink_to_fit();  // lets AddressSanitizer see a read just past the end
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !std::filesystem::is_directory(argv[1]) || std::filesystem::is_empty(argv[1])) {
        fmt::print(stderr, "expected one argument: a corpus folder with at least one input\n");
        return 2;
    }
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) replay(entry.path());
}
