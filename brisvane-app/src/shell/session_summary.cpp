#include "shell/session_summary.hpp"

#include "shell/tab.hpp"

namespace brisvane::app {

SessionSummary summarize(const SessionTab& /*session*/) {
    return {};
}

std::optional<SessionSummary> summarize(const TabState* tab) {
    const auto* session = tab ? std::get_if<SessionTab>(&tab->content) : nullptr;
    return session ? std::optional(summarize(*session)) : std::nullopt;
}

}  // namespace brisvane::app
