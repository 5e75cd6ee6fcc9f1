// Feeds standard input to a terminal and prints the rows that it shows in the end.

#include <cstdio>

#include <fmt/core.h>

#include "brisvane/base/text.hpp"
#include "brisvane/term/terminal.hpp"

int main(int argc, char** argv) {
    using namespace brisvane;
    const auto columns = argc == 3 ? parse_integer<std::uint16_t>(argv[1]) : std::nullopt;
    const auto rows = argc == 3 ? parse_integer<std::uint16_t>(argv[2]) : std::nullopt;
    if (!columns || !rows || *columns == 0 || *rows == 0) {
        fmt::print(stderr, "usage: term-dump COLUMNS ROWS\n");
        return 2;
    }

    term::Terminal terminal({.settings = {.scrollback_lines = 10'000}, .size = {*columns, *rows}});
    Bytes chunk(64 << 10);
    while (std::feof(stdin) == 0) {
        const std::size_t count = std::fread(chunk.data(), 1, chunk.size(), stdin);
        if (std::ferror(stdin) != 0) {
            std::perror("term-dump: cannot read standard input");
            return 1;
        }
        terminal.filter_output_bytes(ByteView(chunk).first(count));
        // No picture is decoded, so their files need not wait.
        std::ignore = terminal.take_image_requests();
    }
    fmt::print("{}", term::screen_text(terminal.copy_screen()));
    return std::fflush(stdout) == 0 ? 0 : 1;
}
