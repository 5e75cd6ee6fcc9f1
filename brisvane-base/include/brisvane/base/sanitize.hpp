#pragma once

#include <string>
#include <string_view>

namespace brisvane {

/// A server's text made safe to show: valid UTF-8 without direction marks or controls other than TAB
/// and LF, cut with "…" after 8192 characters.
std::string sanitize_remote_text(std::string_view text);

/// `sanitize_remote_text` on one line: TAB and LF become spaces.
std::string sanitize_remote_line(std::string_view text);

/// Adds `more` to what a server has said so far, within the same bound: several banners of one login.
void append_remote_text(std::string& said, std::string_view more);

}  // namespace brisvane
