#include <string_view>

#include <fmt/core.h>

int main(int argc, char** argv) {
    if (argc != 2 || std::string_view(argv[1]) != "version") {
        fmt::print(stderr, "usage: brisvane-cli version\n");
        return 2;
    }
    fmt::print("brisvane-cli {}\n", BRISVANE_VERSION);
}
