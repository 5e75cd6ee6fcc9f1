#pragma once

// The form of one port forward, in a session's forwards window and in the profile editor.

#include <string>

#include "brisvane/config/forward.hpp"
#include "brisvane/ui/ui.hpp"

namespace brisvane::app {

/// A forward as it is being typed. By default a new one.
/// Each row that is made gets its own; it tells the rows of a form apart as others come and go.
std::uint64_t new_row_key();

struct ForwardEditorRow {
    config::ForwardKind kind = config::ForwardKind::Local;
    std::string bind_address = "localhost";
    std::uint16_t bind_port = 0;
    /// These two are kept, and ignored, while the kind is dynamic. Empty and 0 stand for none.
    std::string target_host;
    std::uint16_t target_port = 0;
    config::TomlTable extra;
    std::uint64_t key = new_row_key();
};

ForwardEditorRow forward_editor_row(const config::Forward& forward);
config::Forward forward_from_row(const ForwardEditorRow& row);

/// The row's problems, warnings included, under the bare names of its fields.
config::IssueList forward_row_issues(const ForwardEditorRow& row);

/// The label of the field that a bare key path names, or the word for the forward as a whole.
std::string_view forward_field_label(std::string_view key_path);

/// The fields. Put several forms into an `id_scope` each.
void forward_form(ui::Ui& ui, ForwardEditorRow& row);

struct ForwardProblemOptions {
    /// Besides the warnings, the problems that block the row.
    bool with_errors = false;
};

/// A line for each of the row's problems that `options` asks for.
void show_forward_problems(ui::Ui& ui, const ForwardEditorRow& row, const ForwardProblemOptions& options);

}  // namespace brisvane::app
