/*
 * Looks for the notices document near the program and turns it into lines ready to display, or
 * into a message saying why it cannot be shown. The search gives a path or nothing, the read is
 * capped, and each failure becomes the error text of the returned Result.
 */
#include "settings/notices.hpp"

#include <utility>
#include <vector>

#include "brisvane/platform/file.hpp"
#include "text/errors.hpp"
#include "text/help.hpp"

namespace brisvane::app {
namespace {

/// Beside the program, and then where packages keep their documents.
std::optional<Path> find_notices(const Path& program) {
    if (!program.has_parent_path()) return std::nullopt;
    const Path home = program.parent_path();
    std::vector<Path> folders{home};
    // A program in /usr/bin also gets /usr/share/brisvane and /usr/Resources. If its folder is a
    // root, there is none above it to search.
    if (home.has_relative_path()) {
        folders.push_back(home.parent_path() / "share" / "brisvane");
        folders.push_back(home.parent_path() / "Resources");
    }
    for (const Path& folder : folders) {
        Path file = folder / "THIRD-PARTY-NOTICES.txt";
        const auto found = platform::link_metadata(file);
        if (found && found->kind == platform::FileKind::File) return file;
    }
    return std::nullopt;
}

}  // namespace

NoticesText third_party_notices(const std::optional<Path>& program) {
    std::optional<Path> file = program ? find_notices(*program) : std::nullopt;
    if (!file) return fail(text::NOTICES_NOT_FOUND.str());
    const auto content = platform::read_whole_file(*file, MAX_NOTICES_BYTES);
    if (!content) return fail(text::notices_unreadable_text(text::error_text(content.error())));
    const std::optional<std::string>& document = *content;
    // The read itself succeeded here; the empty optional stands for a file over the limit.
    if (!document) return fail(text::notices_unreadable_text(text::NOTICES_TOO_LARGE));
    return NoticesFile{std::move(*file), TextLines(*document)};
}

}  // namespace brisvane::app
