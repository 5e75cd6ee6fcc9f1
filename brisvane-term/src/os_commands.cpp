/*
 * Takes a command in pieces and acts on it at its end. Text gathers in `text_` until a prefix
 * shows that a picture's data follows; from then on the stage sends the bytes to `file_` instead.
 * Calls come as `begin`, any number of `add`, then `end`. A picture in parts spans several
 * commands, so `file_` may outlive one of them, until `FileEnd` shows it.
 */
#include "os_commands.hpp"

#include <algorithm>
#include <utility>

#include "brisvane/base/encoding.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"
#include "brisvane/image/image.hpp"
#include "color_commands.hpp"
#include "images/layout.hpp"

namespace brisvane::term {
namespace {

constexpr int ICON_AND_WINDOW_TITLE = 0;
constexpr int WINDOW_TITLE = 2;
constexpr int CLIPBOARD = 52;
constexpr int FILE_TRANSFER = 1337;

constexpr std::string_view WHOLE_FILE = "1337;File=";
constexpr std::string_view FILE_PART = "1337;FilePart=";

/// What precedes and follows the first semicolon.
std::pair<std::string_view, std::string_view> split_first(std::string_view text) {
    const std::size_t end = text.find(';');
    return {text.substr(0, end), end == std::string_view::npos ? "" : text.substr(end + 1)};
}

/// Pasted into a shell, a control could run a command; nobody copies one on purpose.
std::string without_controls(std::string_view text) {
    std::string kept;
    for (const char32_t character : Characters(text)) {
        const bool layout = character == '\t' || character == '\n' || character == '\r';
        if (layout || !is_control(character)) append_utf8(kept, character);
    }
    return kept;
}

}  // namespace

void OsCommands::begin() {
    // The command before this one was cancelled in the middle of a picture.
    if (stage_ == Stage::FileData || stage_ == Stage::PartData) file_.reset();
    stage_ = Stage::Text;
    text_.clear();
}

void OsCommands::add(std::string_view piece) {
    while (stage_ == Stage::Text && !piece.empty()) piece = add_text(piece);
    // What is left after the text is picture data. Once the file refuses a piece it is dropped,
    // and the rest of the data goes by unused.
    if (stage_ != Stage::Text && stage_ != Stage::TooLong && file_ && !file_->add(piece)) file_.reset();
}

void OsCommands::end(std::string_view terminator) {
    const Stage stage = std::exchange(stage_, Stage::Text);
    if (stage == Stage::FileData) return show_file();
    // The part's bytes are already in `file_`, which waits for the next part or for `FileEnd`.
    if (stage == Stage::PartData) return;

    const auto [digits, argument] = split_first(text_);
    const auto number = parse_integer<int>(digits);
    if (!number) return;
    if (*number == ICON_AND_WINDOW_TITLE || *number == WINDOW_TITLE) {
        emulator_.titles.set(argument, emulator_.output);
    } else if (stage != Stage::TooLong) {
        run(*number, argument, terminator);
    }
}

std::string_view OsCommands::add_text(std::string_view piece) {
    // Without a delimiter the search gives `npos`, and the minimum makes the length the whole
    // piece; with one, the delimiter is included. `1337;File=` is thus taken as `1337;` and then
    // `File=`. An empty piece would wrap `size() - 1`, which the loop in `add` rules out.
    const std::size_t length = std::min(piece.find_first_of(";=:"), piece.size() - 1) + 1;
    const std::size_t room = text_limit() - text_.size();
    text_ += piece.substr(0, std::min(length, room));
    if (length > room) {
        stage_ = Stage::TooLong;
    } else if (text_ == FILE_PART) {
        stage_ = Stage::PartData;
    } else if (text_.starts_with(WHOLE_FILE) && text_.ends_with(':')) {
        stage_ = Stage::FileData;
        text_.pop_back();
        begin_file(std::string_view(text_).substr(WHOLE_FILE.size()));
    }
    return piece.substr(length);
}

std::size_t OsCommands::text_limit() const {
    // Base64 takes four characters for three bytes: a clipboard limit of 3000 adds 4000 to the
    // 8192. The remainder lost by dividing first is covered by the fixed part.
    return MAX_TEXT_BYTES + (text_.starts_with("52;") ? emulator_.clipboard_limit / 3 * 4 : 0);
}

void OsCommands::run(int number, std::string_view argument, std::string_view terminator) {
    if (number == CLIPBOARD) return store_in_clipboard(argument);
    if (number == FILE_TRANSFER) return run_file_command(argument);
    emulator_.output.reply(run_color_command(number, argument, terminator, emulator_.colors));
}

void OsCommands::store_in_clipboard(std::string_view argument) {
    // Every selection that can be named is the one clipboard. A request to read it is no valid Base64.
    const auto bytes = base64_decode(split_first(argument).second);
    // The limit on the text leaves slack, so the decoded size is checked on its own.
    if (!bytes || bytes->size() > emulator_.clipboard_limit || !is_valid_utf8(chars_of(*bytes))) return;
    std::string text = without_controls(chars_of(*bytes));
    // Text that held nothing but dropped controls, or nothing at all, leaves the clipboard as it
    // was.
    if (!text.empty()) emulator_.output.add(ClipboardStore{std::move(text)});
}

void OsCommands::run_file_command(std::string_view argument) {
    constexpr std::string_view FILE_IN_PARTS = "MultipartFile=";
    if (argument.starts_with(FILE_IN_PARTS)) begin_file(argument.substr(FILE_IN_PARTS.size()));
    if (argument == "FileEnd") show_file();
}

void OsCommands::begin_file(std::string_view arguments) {
    // Dropped first, so that arguments that do not parse leave no file and the data after them is
    // ignored.
    file_.reset();
    if (const auto size = parse_file_arguments(arguments)) {
        file_.emplace(*size, emulator_.images.limits().max_encoded_bytes);
    }
}

void OsCommands::show_file() {
    // Taken out whatever the outcome, so a second `FileEnd` finds nothing to show.
    std::optional<IncomingFile> file = std::exchange(file_, std::nullopt);
    std::optional<Bytes> bytes = file ? file->finish() : std::nullopt;
    if (!bytes) return;
    const auto info = image::probe(*bytes);
    if (!info || info->pixels() > emulator_.images.limits().max_pixels) return;

    Screen& screen = emulator_.screen;
    const ImageExtent extent = lay_out_image(*info, file->requested_size(), screen.size(), emulator_.cell);
    screen.place_image(emulator_.images.add(extent, std::move(*bytes)));
}

}  // namespace brisvane::term
