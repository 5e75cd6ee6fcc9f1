#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brisvane::app {

/// The lines of a document, each made safe to show. They share one buffer, since there may be millions.
class TextLines {
public:
    /// Lines end in LF or CR LF; the last need not.
    explicit TextLines(std::string_view document);

    [[nodiscard]] std::size_t size() const { return starts_.size() - 1; }
    [[nodiscard]] std::string_view operator[](std::size_t index) const {
        return std::string_view(text_).substr(starts_[index], starts_[index + 1] - starts_[index]);
    }

private:
    std::string text_;
    /// Of each line, and then the end of the last.
    std::vector<std::uint32_t> starts_{0};
};

}  // namespace brisvane::app
