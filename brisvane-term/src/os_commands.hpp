#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "emulator.hpp"
#include "images/incoming_file.hpp"

namespace brisvane::term {

/// Collects operating system commands and carries them out: titles, colours, clipboard writes and inline
/// images. Any other command, a hyperlink's among them, is consumed without effect.
class OsCommands {
public:
    /// What is kept of a command, apart from the text for the clipboard and the data of a picture.
    static constexpr std::size_t MAX_TEXT_BYTES = 8192;

    explicit OsCommands(Emulator& emulator) : emulator_(emulator) {}

    void begin();
    void add(std::string_view piece);
    /// An answer ends with the same terminator as its query.
    void end(std::string_view terminator);

private:
    enum class Stage : std::uint8_t {
        Text,
        /// More text came than is kept. Only a title is of use in part.
        TooLong,
        /// The rest of the command is the data of a whole file, or of a part of one.
        FileData,
        PartData,
    };

    /// Keeps the piece up to its first delimiter, where a picture's data may begin, and returns the rest.
    std::string_view add_text(std::string_view piece);
    [[nodiscard]] std::size_t text_limit() const;
    void run(int number, std::string_view argument, std::string_view terminator);
    void store_in_clipboard(std::string_view argument);
    void run_file_command(std::string_view argument);
    void begin_file(std::string_view arguments);
    void show_file();

    Emulator& emulator_;
    Stage stage_ = Stage::Text;
    std::string text_;
    std::optional<IncomingFile> file_;
};

}  // namespace brisvane::term
