/*
 * Keeps the current title and a stack of saved ones, reporting each title it sets as an effect; an
 * eleventh save drops the oldest.
 */
#include "titles.hpp"

#include "brisvane/base/sanitize.hpp"
#include "brisvane/base/utf8.hpp"

namespace brisvane::term {

void Titles::set(std::string_view text, OutputQueue& output) {
    current_ = first_characters(sanitize_remote_line(text), MAX_CHARACTERS);
    output.add(Title{current_});
}

void Titles::save() {
    if (saved_.size() == MAX_SAVED) saved_.pop_front();
    saved_.push_back(current_);
}

void Titles::restore(OutputQueue& output) {
    if (saved_.empty()) return;
    // `set` reads the saved text through a view, so the entry is popped afterwards.
    if (saved_.back() != current_) set(saved_.back(), output);
    saved_.pop_back();
}

void Titles::reset(OutputQueue& output) {
    saved_.clear();
    if (!current_.empty()) set("", output);
}

}  // namespace brisvane::term
