/*
 * Edits one typed line in a fixed buffer and returns, for each key, the text that brings the
 * screen up to date. Once Enter or a cancel has ended the editing, further keys change nothing.
 */
#include "terminal/line_editor.hpp"

#include "brisvane/base/secret.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"

namespace brisvane::cli {
namespace {

constexpr char32_t CTRL_C = 0x03;
constexpr char32_t CTRL_D = 0x04;
constexpr char32_t CTRL_U = 0x15;
constexpr char32_t DEL = 0x7F;

}  // namespace

LineEditor::~LineEditor() {
    wipe(buffer_.data(), buffer_.size());
}

std::string_view LineEditor::press(char32_t key) {
    if (state_ != State::Editing) return {};
    if (key == '\b' || key == DEL) return erase(size_ == 0 ? 0 : 1);
    if (key == CTRL_U) return erase(count_characters(line()));
    if (key == '\r' || key == '\n') state_ = State::Done;
    if (key == CTRL_C || (key == CTRL_D && size_ == 0)) state_ = State::Cancelled;
    // Enter, TAB and Ctrl+D on a line with text get here too, and add nothing.
    return is_control(key) ? std::string_view() : insert(key);
}

std::string_view LineEditor::insert(char32_t character) {
    std::string encoded;
    append_utf8(encoded, character);
    const std::size_t start = size_;
    // A character goes in whole or not at all: with 1022 of 1024 bytes used, one of 3 bytes is
    // left out and nothing is shown.
    if (encoded.size() <= MAX_BYTES - size_) size_ += encoded.copy(buffer_.data() + start, encoded.size());
    // The encoded copy may be part of a secret.
    wipe(encoded.data(), encoded.size());
    return line().substr(start);
}

std::string_view LineEditor::erase(std::size_t characters) {
    // Counts characters rather than bytes, so that no UTF-8 sequence is cut.
    size_ = first_characters(line(), count_characters(line()) - characters).size();
    wipe(buffer_.data() + size_, MAX_BYTES - size_);
    rub_outs_.clear();
    for (; characters > 0; --characters) rub_outs_ += "\b \b";
    return rub_outs_;
}

}  // namespace brisvane::cli
