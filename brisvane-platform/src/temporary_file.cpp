/*
 * Replaces a file's content so that a reader of the target finds the old content or the new, not a
 * part of it. `write_atomically` clears old leftovers, creates a temporary file beside the target,
 * writes and flushes it, seals it and renames it over the target. A `TemporaryFile` owns its file
 * on disk for as long as `path_` is set: the destructor removes the file, and `commit` clears the
 * path once the rename has succeeded. Sealing ends the unfinished state by which the leftovers of
 * dead writers are known.
 */
#include "brisvane/platform/temporary_file.hpp"

#include <chrono>
#include <random>
#include <tuple>
#include <utility>

#include "brisvane/base/text.hpp"
#include "brisvane/platform/paths.hpp"
#include "brisvane/platform/random.hpp"

namespace brisvane::platform {
namespace {

constexpr std::size_t TEMP_NAME_ATTEMPTS = 65'536;
// Six characters out of 62 give 62^6, about 57 billion names.
constexpr std::size_t TEMP_RANDOM_CHARS = 6;
constexpr std::string_view TEMP_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// After this many names that were taken, another writer may be drawing the same ones: the names go on from a
// seed of the system's own.
constexpr std::size_t RESEEDING_ATTEMPT = 3;

// Exclusive creation keeps writers apart, so the clock will do when the system has no random bytes.
std::mt19937_64 make_generator() {
    auto seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::ignore = fill_random({reinterpret_cast<std::uint8_t*>(&seed), sizeof seed});
    return std::mt19937_64(seed);
}

void reseed_from_system(std::mt19937_64& generator) {
    std::uint64_t seed = 0;
    // A failure keeps the old sequence going rather than starting one from zero.
    if (fill_random({reinterpret_cast<std::uint8_t*>(&seed), sizeof seed})) generator.seed(seed);
}

std::string random_name(std::mt19937_64& generator, std::string_view prefix, std::string_view suffix) {
    std::uniform_int_distribution<std::size_t> position(0, TEMP_ALPHABET.size() - 1);
    std::string name(prefix);
    for (std::size_t i = 0; i < TEMP_RANDOM_CHARS; ++i) name += TEMP_ALPHABET[position(generator)];
    return name.append(suffix);
}

std::string prefix_of_write(const Path& target) {
    // For `notes.txt` this gives `.notes.txt.`, and a whole name looks like
    // `.notes.txt.k3XbQ9.tmp`.
    return "." + display_path(target.filename()) + ".";
}

constexpr std::string_view WRITE_SUFFIX = ".tmp";

IoError at_path(IoError error, const Path& path) {
    error.message += " at path " + quote(display_path(path));
    return error;
}

/// The temporary file that `write_atomically` fills.
IoResult<TemporaryFile> create_beside_target(const Path& target) {
    return TemporaryFile::create_beside(target, prefix_of_write(target), WRITE_SUFFIX, Access::OwnerOnly);
}

}  // namespace

bool is_temporary_name(std::string_view name, std::string_view prefix, std::string_view suffix) {
    // The length comes first: it keeps prefix and suffix from overlapping and the substr below in
    // range. With `.notes.txt.` and `.tmp`, a name must have 11 + 6 + 4 = 21 characters.
    if (name.size() != prefix.size() + TEMP_RANDOM_CHARS + suffix.size()) return false;
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
    return name.substr(prefix.size(), TEMP_RANDOM_CHARS).find_first_not_of(TEMP_ALPHABET) ==
           std::string_view::npos;
}

// Only draws a name; whether it is free shows when the caller creates the file.
std::string temporary_name(std::string_view prefix, std::string_view suffix) {
    auto generator = make_generator();
    return random_name(generator, prefix, suffix);
}

IoResult<TemporaryFile> TemporaryFile::create_beside(const Path& target, std::string_view prefix,
                                                     std::string_view suffix, Access access) {
    // A file picker may change the current folder before the file is committed.
    const Path folder = BRISVANE_TRY(absolute_path(folder_of(target)));
    auto generator = make_generator();
    for (std::size_t attempt = 0; attempt < TEMP_NAME_ATTEMPTS; ++attempt) {
        if (attempt == RESEEDING_ATTEMPT) reseed_from_system(generator);
        Path path = folder / path_from_utf8(random_name(generator, prefix, suffix));
        auto file = File::create_temporary(path, access);
        if (file) return TemporaryFile(std::move(*file), std::move(path), folder / target.filename());
        // Only a taken name is worth another draw; a missing folder or a refused permission would
        // fail each time.
        if (file.error().kind != IoErrorKind::AlreadyExists) return fail(at_path(file.error(), path));
    }
    return fail(at_path({IoErrorKind::AlreadyExists, "too many temporary files exist"}, folder));
}

TemporaryFile::TemporaryFile(File file, Path path, Path target)
    : file_(std::move(file)), path_(std::move(path)), target_(std::move(target)) {}

// The path is exchanged, not just moved: a moved-from path need not be empty, and what was left in
// it would make the old object's destructor remove a file.
TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : file_(std::move(other.file_)),
      path_(std::exchange(other.path_, {})),
      target_(std::move(other.target_)),
      sealed_(other.sealed_) {}

TemporaryFile::~TemporaryFile() {
    // Closed first, as some systems refuse to remove an open file. A destructor has no way to
    // report either failure.
    std::ignore = file_.close();
    if (!path_.empty()) std::ignore = remove_file(path_);
}

IoResult<void> TemporaryFile::seal() {
    // Closing can still report a failed write, so it comes before the file is marked as finished.
    BRISVANE_TRY(file_.close());
    BRISVANE_TRY(File::make_permanent(path_));
    sealed_ = true;
    return {};
}

IoResult<void> TemporaryFile::commit(IfExists if_exists) {
    if (!sealed_) BRISVANE_TRY(seal());
    // If this fails, `path_` stays set and the destructor removes the file.
    BRISVANE_TRY(rename_file(path_, target_, if_exists));
    path_.clear();
    return {};
}

std::string describe(const AtomicWriteError& error) {
    return display_path(error.path) + ": " + describe(error.error);
}

void remove_abandoned_writes(const Path& target, std::chrono::system_clock::duration abandoned_after) {
    const Path folder = folder_of(target);
    const std::string prefix = prefix_of_write(target);
    const auto names = list_folder(folder);
    if (!names) return;
    const auto now = std::chrono::system_clock::now();
    for (const Path& name : *names) {
        if (!is_temporary_name(display_path(name), prefix, WRITE_SUFFIX)) continue;
        const Path path = folder / name;
        const auto found = link_metadata(path);
        // A file goes only if it is still unfinished and old enough, since a younger one may
        // belong to a writer at work. With a limit of one hour, a file changed 59 minutes ago
        // stays.
        if (found && found->unfinished && now - found->modified >= abandoned_after)
            std::ignore = remove_file(path);
    }
}

Result<void, AtomicWriteError> write_atomically(const Path& target, ByteView bytes) {
    remove_abandoned_writes(target);
    auto temporary = create_beside_target(target);
    if (!temporary) return fail(AtomicWriteError{folder_of(target), temporary.error()});

    // This and the later early returns destroy `temporary`, which removes its file.
    if (const auto written = temporary->file().write_all(bytes); !written) {
        return fail(AtomicWriteError{temporary->path(), at_path(written.error(), temporary->path())});
    }
    // The content must be on disk before the rename, or a crash could leave the target's name on
    // an empty file.
    if (const auto flushed = temporary->file().flush_to_disk(); !flushed) {
        return fail(AtomicWriteError{temporary->path(), flushed.error()});
    }
    if (const auto sealed = temporary->seal(); !sealed) {
        return fail(AtomicWriteError{temporary->path(), sealed.error()});
    }
    if (const auto committed = temporary->commit(IfExists::Replace); !committed) {
        return fail(AtomicWriteError{target, committed.error()});
    }
    return {};
}

Result<void, AtomicWriteError> check_replaceable(const Path& target) {
    const Path folder = folder_of(target);
    if (!metadata(folder)) return {};
    // The probe is removed at once; only its creation tells whether the folder takes the new content.
    if (const auto probe = create_beside_target(target); !probe) {
        return fail(AtomicWriteError{folder, probe.error()});
    }
    // Opening for appending changes nothing, yet fails where the target is a folder, read-only or locked.
    if (metadata(target)) {
        if (const auto opened = File::open_for_appending(target); !opened) {
            return fail(AtomicWriteError{target, opened.error()});
        }
    }
    return {};
}

}  // namespace brisvane::platform
