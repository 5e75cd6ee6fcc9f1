#include "brisvane/platform/paths.hpp"

#include <string_view>

namespace brisvane::platform {
namespace {

// The standard library of MinGW-w64 reads "\\server\share" as a folder "server" on the current drive, and
// the namespaces as folders named "?" and ".", so the roots are read here.

struct Root {
    /// With the separators that follow it.
    std::size_t length = 0;
    bool absolute = false;
};

class RootReader {
public:
    explicit RootReader(std::wstring_view text) : text_(text) {}

    Root read() {
        if (separator_at(0) && separator_at(3) &&
            (is_namespace(L'?') || is_namespace(L'.') || is_object_path())) {
            at_ = 4;
            if (word_at(L"UNC") && separator_at(at_ + 3)) {
                at_ += 4;
                return share();
            }
            if (drive_at(at_)) {
                at_ += 2;
            } else {
                skip_name();
            }
            return whole_root();
        }
        if (separator_at(0) && separator_at(1)) {
            at_ = 2;
            return share();
        }
        if (drive_at(0)) {
            at_ = 2;
            return separator_at(2) ? whole_root() : Root{2, false};
        }
        if (separator_at(0)) return {skip_separators(), false};
        return {};
    }

private:
    [[nodiscard]] bool separator_at(std::size_t at) const {
        return at < text_.size() && (text_[at] == L'\\' || text_[at] == L'/');
    }

    [[nodiscard]] bool drive_at(std::size_t at) const {
        if (at + 1 >= text_.size() || text_[at + 1] != L':') return false;
        const wchar_t letter = text_[at];
        return (letter >= L'A' && letter <= L'Z') || (letter >= L'a' && letter <= L'z');
    }

    /// "\\?\" or "\\.\"; the caller has seen the separators at either end.
    [[nodiscard]] bool is_namespace(wchar_t mark) const { return separator_at(1) && text_[2] == mark; }

    /// "\??\", which Windows passes on to its object manager as it stands.
    [[nodiscard]] bool is_object_path() const { return text_[1] == L'?' && text_[2] == L'?'; }

    [[nodiscard]] bool word_at(std::wstring_view word) const {
        if (text_.size() - at_ < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if ((text_[at_ + i] | 0x20) != (word[i] | 0x20)) return false;
        }
        return true;
    }

    void skip_name() {
        while (at_ < text_.size() && !separator_at(at_)) ++at_;
    }

    std::size_t skip_separators() {
        while (separator_at(at_)) ++at_;
        return at_;
    }

    /// After the two separators: the server and the share.
    Root share() {
        skip_name();
        skip_separators();
        skip_name();
        return whole_root();
    }

    Root whole_root() { return {skip_separators(), true}; }

    std::wstring_view text_;
    std::size_t at_ = 0;
};

}  // namespace

bool is_absolute_path(const Path& path) {
    return RootReader(path.native()).read().absolute;
}

Path below_root(const Path& path) {
    return path.native().substr(RootReader(path.native()).read().length);
}

}  // namespace brisvane::platform
