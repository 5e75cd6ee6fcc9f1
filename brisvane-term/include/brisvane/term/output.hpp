#pragma once

#include <string>
#include <variant>
#include <vector>

#include "brisvane/base/bytes.hpp"

namespace brisvane::term {

/// A new title: one sanitised line of at most 256 characters. An empty one restores the default title.
struct Title {
    std::string text;

    bool operator==(const Title&) const = default;
};

struct Bell {
    bool operator==(const Bell&) const = default;
};

/// UTF-8 text for the clipboard, which the terminal's options allowed.
struct ClipboardStore {
    std::string text;

    bool operator==(const ClipboardStore&) const = default;
};

using TerminalEffect = std::variant<Title, Bell, ClipboardStore>;

/// What some output asks of the world outside the terminal.
struct TerminalOutput {
    /// Answers to queries, to be sent to the remote side.
    Bytes reply;
    /// In the order in which they arose.
    std::vector<TerminalEffect> effects;
};

}  // namespace brisvane::term
