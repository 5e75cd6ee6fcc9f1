/*
 * Measures how deeply TOML text nests without parsing it. The scan steps over strings and comments
 * whole and feeds the other characters to a small state machine, which raises the depth on key
 * dots, headers and opened brackets and lowers it when a container or a line ends. It stops at the
 * first character that takes the depth above MAX_TOML_NESTING. The reader runs it before parsing,
 * and the writer runs it on its own output.
 */
#include "toml_nesting.hpp"

#include <algorithm>
#include <vector>

namespace brisvane::config {
namespace {

// The offset just past the string that begins at `start`.
std::size_t skip_string(std::string_view text, std::size_t start) {
    const char mark = text[start];
    const std::string_view triple = mark == '"' ? R"(""")" : "'''";
    // An empty string `""` does not match the triple mark, so the loop starts at its second quote
    // and returns `start + 2`.
    const bool multi_line = text.substr(start).starts_with(triple);
    for (std::size_t i = start + (multi_line ? triple.size() : 1); i < text.size(); ++i) {
        if (mark == '"' && text[i] == '\\') {
            // The escaped character is passed over too, so `\"` does not end the string.
            ++i;
        } else if (text[i] == mark && !multi_line) {
            return i + 1;
        } else if (text[i] == mark && text.substr(i).starts_with(triple)) {
            // The content itself may end in quotes.
            return std::min(text.find_first_not_of(mark, i), text.size());
        }
    }
    return text.size();
}

// Follows the punctuation outside strings and comments.
class Nesting {
public:
    [[nodiscard]] std::size_t depth() const { return depth_; }

    void take(char character) {
        switch (character) {
            case '\n': return end_line();
            // In a value the dot is a decimal point: `a.b = 1.5` reaches depth 1, not 2.
            case '.': depth_ += place_ == Place::Value ? 0 : 1; return;
            case '=': place_ = Place::Value; return;
            // The second bracket of `[[` comes here as well and begins the header again, so
            // `[[a.b]]` has depth 2, like `[a.b]`.
            case '[': return open_.empty() && place_ != Place::Value ? begin_header() : open(Place::Value);
            case '{': return open(Place::Key);
            case ',': return next_element();
            case ']':
            case '}': return close();
            default: return;
        }
    }

private:
    enum class Place { Header, Key, Value };

    // An array or an inline table that is not closed yet.
    struct Container {
        std::size_t depth;
        Place element_start;
    };

    void begin_header() {
        place_ = Place::Header;
        depth_ = 1;
    }

    void end_line() {
        if (!open_.empty()) return;
        // Keys below a header start from its depth: after `[a.b]`, the line `c.d = 1` reaches 3.
        if (place_ == Place::Header) table_depth_ = depth_;
        depth_ = table_depth_;
        place_ = Place::Key;
    }

    void open(Place element_start) {
        open_.push_back({depth_ + 1, element_start});
        next_element();
    }

    void next_element() {
        if (open_.empty()) return;
        depth_ = open_.back().depth;
        place_ = open_.back().element_start;
    }

    void close() {
        if (open_.empty()) return;
        depth_ = open_.back().depth - 1;
        place_ = Place::Value;
        open_.pop_back();
    }

    std::vector<Container> open_;
    std::size_t table_depth_ = 0;
    std::size_t depth_ = 0;
    Place place_ = Place::Key;
};

}  // namespace

std::optional<std::size_t> find_excess_nesting(std::string_view text) {
    Nesting nesting;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '"' || text[i] == '\'') {
            i = skip_string(text, i);
        } else if (text[i] == '#') {
            // Without a further newline this is npos, which ends the loop.
            i = text.find('\n', i);
        } else {
            nesting.take(text[i]);
            if (nesting.depth() > MAX_TOML_NESTING) return i;
            ++i;
        }
    }
    return std::nullopt;
}

}  // namespace brisvane::config
