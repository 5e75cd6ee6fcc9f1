#pragma once

#include <string_view>
#include <utility>

#include "brisvane/term/output.hpp"

namespace brisvane::term {

/// Gathers replies and effects until they are taken, within bounds that no flood can pass.
class OutputQueue {
public:
    static constexpr std::size_t MAX_REPLY_BYTES = 64 << 10;
    static constexpr std::size_t MAX_EFFECTS = 1024;

    /// A reply that does not fit is dropped whole.
    void reply(std::string_view bytes);
    /// In a full queue an effect replaces the last one of its kind, so the final title is never lost.
    void add(TerminalEffect effect);
    TerminalOutput take() { return std::exchange(output_, {}); }

private:
    TerminalOutput output_;
};

}  // namespace brisvane::term
