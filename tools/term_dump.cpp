// Feeds standard input to a terminal and prints the rows that it shows in the end. Further sizes resize it on
// the way, each once as many bytes have been fed as it says, as a window resized during the output would.

#include <cstdio>
#include <vector>

#include <fmt/core.h>

#include "brisvane/base/text.hpp"
#include "brisvane/term/terminal.hpp"

namespace {

using namespace brisvane;

struct Resize {
    std::uint64_t after = 0;
    term::GridSize size;
};

std::optional<term::GridSize> size_of(const char* columns, const char* rows) {
    const auto wide = parse_integer<std::uint16_t>(columns);
    const auto high = parse_integer<std::uint16_t>(rows);
    if (!wide || !high || *wide == 0 || *high == 0) return std::nullopt;
    return term::GridSize{*wide, *high};
}

/// The resizes in the order of their places in the input, or nothing if an argument is not one.
std::optional<std::vector<Resize>> resizes_of(std::span<char*> arguments) {
    std::vector<Resize> resizes;
    for (; arguments.size() >= 3; arguments = arguments.subspan(3)) {
        const auto after = parse_integer<std::uint64_t>(arguments[0]);
        const auto size = size_of(arguments[1], arguments[2]);
        if (!after || !size || (!resizes.empty() && *after < resizes.back().after)) return std::nullopt;
        resizes.push_back({*after, *size});
    }
    if (!arguments.empty()) return std::nullopt;
    return resizes;
}

}  // namespace

int main(int argc, char** argv) {
    const auto size = argc >= 3 ? size_of(argv[1], argv[2]) : std::nullopt;
    const auto resizes = argc >= 3 ? resizes_of(std::span(argv + 3, argv + argc)) : std::nullopt;
    if (!size || !resizes) {
        fmt::print(stderr, "usage: term-dump COLUMNS ROWS [AFTER_BYTES COLUMNS ROWS]...\n");
        return 2;
    }

    term::Terminal terminal({.settings = {.scrollback_lines = 10'000}, .size = *size});
    auto next = resizes->begin();
    std::uint64_t fed = 0;
    const auto resize_when_due = [&] {
        for (; next != resizes->end() && next->after <= fed; ++next) terminal.resize_terminal(next->size, {});
    };
    Bytes chunk(64 << 10);
    while (std::feof(stdin) == 0) {
        const std::size_t count = std::fread(chunk.data(), 1, chunk.size(), stdin);
        if (std::ferror(stdin) != 0) {
            std::perror("term-dump: cannot read standard input");
            return 1;
        }
        for (ByteView rest = ByteView(chunk).first(count); !rest.empty();) {
            resize_when_due();
            const std::uint64_t due = next == resizes->end() ? fed + rest.size() : next->after;
            const ByteView piece = rest.first(std::min<std::uint64_t>(rest.size(), due - fed));
            terminal.filter_output_bytes(piece);
            // No picture is decoded, so their files need not wait.
            std::ignore = terminal.take_image_requests();
            fed += piece.size();
            rest = rest.subspan(piece.size());
        }
    }
    // Those due at or beyond the end of the input come last of all, in their order.
    for (; next != resizes->end(); ++next) terminal.resize_terminal(next->size, {});
    fmt::print("{}", term::screen_text(terminal.copy_screen()));
    return std::fflush(stdout) == 0 ? 0 : 1;
}
