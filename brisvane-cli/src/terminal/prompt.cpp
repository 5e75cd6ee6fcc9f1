/*
 * Asks questions on the console and reads the answers key by key through a LineEditor.
 * read_console_prompt does the work; read_console_line and read_console_choice build on it, each
 * giving up a little detail for an easier result.
 */
#include "terminal/prompt.hpp"

#include "brisvane/base/scope_exit.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"
#include "brisvane/platform/console.hpp"
#include "terminal/line_editor.hpp"

namespace brisvane::cli {

bool is_interactive() {
    return platform::is_terminal(platform::StandardStream::Input) &&
           platform::is_terminal(platform::StandardStream::Output);
}

std::string clean_prompt_text(std::string_view text) {
    std::string clean;
    for (const char32_t character : Characters(text)) {
        // Dropping ESC leaves the rest of a sequence as harmless text: "\x1B[1m" shows as "[1m".
        // CR goes too, so "\r\n" becomes "\n".
        if (!is_control(character) || character == '\t' || character == '\n') append_utf8(clean, character);
    }
    return clean;
}

IoResult<void> show_console_message(std::string_view text) {
    return platform::write_console_text(clean_prompt_text(text));
}

IoResult<std::optional<Secret>> read_console_prompt(std::string_view prompt, Echo echo) {
    // The console's own echo goes off first: a secret may follow its prompt at once.
    auto keyboard = BRISVANE_TRY(platform::PromptKeyboard::open());
    BRISVANE_TRY(show_console_message(prompt));
    // Enter shows nothing by itself, so the line is ended here on every way out after the prompt,
    // also on a cancel or a failed read.
    const ScopeExit end_line([] { (void)platform::write_console_text("\r\n"); });

    LineEditor editor;
    while (editor.state() == LineEditor::State::Editing) {
        // The view points into the editor and holds until the next press, so it is written at
        // once.
        const std::string_view shown = editor.press(BRISVANE_TRY(keyboard.read_character()));
        if (echo == Echo::On) BRISVANE_TRY(platform::write_console_text(shown));
    }
    if (editor.state() == LineEditor::State::Cancelled) return std::nullopt;
    return Secret(editor.line());
}

IoResult<std::optional<std::string>> read_console_line(std::string_view prompt) {
    const std::optional<Secret> answer = BRISVANE_TRY(read_console_prompt(prompt, Echo::On));
    if (!answer) return std::nullopt;
    return std::string(answer->expose());
}

std::optional<std::string> read_console_choice(std::string_view prompt) {
    // A failed read and a cancel both become nothing here, so a caller can't tell them apart.
    const std::optional<std::string> answer = read_console_line(prompt).value_or(std::nullopt);
    if (!answer) return std::nullopt;
    return to_ascii_lower(trim(*answer));
}

}  // namespace brisvane::cli
