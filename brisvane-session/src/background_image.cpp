/*
 * Brings a picture in as a background and loads it for display. Importing reads the file, checks
 * its header and copies it into the backgrounds folder under a name derived from its content.
 * Checking and loading share that reading step, then decode the whole picture. The first step that
 * fails ends the chain, and its BackgroundLoadError goes to the caller.
 */
#include "brisvane/session/background_image.hpp"

#include <fmt/core.h>

#include "brisvane/base/encoding.hpp"
#include "brisvane/base/match.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"
#include "brisvane/config/backgrounds.hpp"
#include "brisvane/platform/temporary_file.hpp"
#include "brisvane/platform/user_folders.hpp"
#include "brisvane/ssh/digest.hpp"

namespace brisvane::session {
namespace {

using Error = BackgroundLoadError;

constexpr std::uint64_t MAX_PIXELS = 16384ULL * 16384;
constexpr std::uint32_t MAX_TEXTURE_SIDE = 4096;
constexpr std::size_t MAX_STEM_CHARACTERS = 40;
// Half of a SHA-256 digest, which gives 32 hexadecimal digits in the name.
constexpr std::size_t DIGEST_BYTES_IN_NAME = 16;

struct ImageFile {
    Bytes content;
    // Views one of the string literals in extension_of, so it stays valid however long the struct
    // lives.
    std::string_view extension;
};

// Keeps only the description of an error from another library, so that the functions here can all
// fail with one type.
template <class T, class E>
Result<T, Error> as_other(Result<T, E> result) {
    return map_error(std::move(result), [](const E& error) { return Error{Error::Other{describe(error)}}; });
}

/// Empty for a format that a background cannot have.
std::string_view extension_of(std::optional<image::Format> format) {
    if (format == image::Format::Png) return "png";
    if (format == image::Format::Jpeg) return "jpg";
    if (format == image::Format::Gif) return "gif";
    if (format == image::Format::WebP) return "webp";
    return {};
}

/// Reads the file and checks its header.
Result<ImageFile, Error> read_image_file(const Path& path) {
    // Two failures are told apart: BRISVANE_TRY passes on a file that cannot be read, while an
    // empty optional inside a success means that it exceeds the size limit.
    auto content = BRISVANE_TRY(as_other(
        platform::read_whole_file<Bytes>(platform::expand_home_path(path), MAX_BACKGROUND_FILE_BYTES)));
    if (!content) return fail(Error{Error::TooLarge{}});
    // The format comes from the content, not the file's name: a PNG called photo.jpg gets the
    // extension "png".
    const std::string_view extension = extension_of(image::recognize(*content));
    if (extension.empty()) return fail(Error{Error::NotAnImage{}});
    // The header gives the pixel count before anything is decoded, so a small file that claims a
    // huge picture is refused without the memory being spent.
    const auto info = image::probe(*content);
    if (!info) return fail(Error{Error::Damaged{}});
    if (info->pixels() > MAX_PIXELS) return fail(Error{Error::TooManyPixels{}});
    return ImageFile{std::move(*content), extension};
}

/// The picture whole, as the sessions and previews show it: a file cut short or damaged after its header
/// fails here.
Result<image::Image, Error> decode_image_file(const ImageFile& file) {
    auto decoded = image::decode(file.content, {MAX_PIXELS});
    if (!decoded) return fail(Error{Error::Damaged{}});
    return std::move(*decoded);
}

// Names a copy after its original and its content: "My photo.png" becomes "My_photo-", 32 digits
// and ".png". The same content under the same stem therefore gets the same name again.
std::string copy_name(const Path& original, const ImageFile& file) {
    const std::string original_stem = display_path(original.stem());
    std::string stem;
    for (const char32_t character : Characters(first_characters(original_stem, MAX_STEM_CHARACTERS))) {
        append_utf8(stem, is_letter_or_digit(character) || character == '-' ? character : '_');
    }
    const auto digest = ssh::sha256(file.content);
    // Each character of the stem adds one to the new stem, so "image" stands in only when the
    // original has no stem at all.
    return fmt::format("{}-{}.{}", stem.empty() ? "image" : stem,
                       hex_encode(ByteView(digest).first(DIGEST_BYTES_IN_NAME)), file.extension);
}

std::optional<std::uint64_t> plain_file_size(const Path& path) {
    const auto found = platform::link_metadata(path);
    return found && found->kind == platform::FileKind::File ? std::optional(found->size) : std::nullopt;
}

/// A picture in the backgrounds folder was brought in before, and is used where it is.
bool already_imported(const Path& config_dir, const Path& image) {
    return config::in_backgrounds_dir(config_dir, image) && plain_file_size(image);
}

}  // namespace

std::string describe(const BackgroundLoadError& error) {
    return match(
        error.value, [](const Error::Other& e) { return e.message; },
        [](Error::TooLarge) {
            return fmt::format("the file is larger than {} MiB", MAX_BACKGROUND_FILE_BYTES >> 20);
        },
        [](Error::NotAnImage) -> std::string { return "not a PNG, JPEG, GIF or WebP image"; },
        [](Error::TooManyPixels) -> std::string { return "the image has too many pixels"; },
        [](Error::Damaged) -> std::string { return "the image is damaged"; });
}

Result<Path, BackgroundLoadError> import_background_image(const Path& config_dir, const Path& image) {
    if (already_imported(config_dir, image)) return image;
    const ImageFile file = BRISVANE_TRY(read_image_file(image));
    const Path folder = config::backgrounds_dir(config_dir);
    BRISVANE_TRY(as_other(platform::create_folders(folder)));
    Path copy = folder / path_from_utf8(copy_name(image, file));
    // The name carries the digest, so an existing file of the same size is taken to be this
    // picture. A missing file has no size and one cut short has another, and in both cases the
    // copy is written.
    if (plain_file_size(copy) != file.content.size()) {
        BRISVANE_TRY(as_other(platform::write_atomically(copy, file.content)));
    }
    return copy;
}

Result<void, BackgroundLoadError> check_background_image(const Path& image) {
    // The decoded picture is dropped, as only success or failure counts here.
    BRISVANE_TRY(decode_image_file(BRISVANE_TRY(read_image_file(image))));
    return {};
}

Result<image::Image, BackgroundLoadError> load_background_image(const Path& image) {
    auto decoded = BRISVANE_TRY(decode_image_file(BRISVANE_TRY(read_image_file(image))));
    // Shrinking needs the decoded picture, so memory is briefly taken for its full size, which
    // MAX_PIXELS bounds.
    return image::shrink_to_fit(std::move(decoded), MAX_TEXTURE_SIDE);
}

}  // namespace brisvane::session
