/*
 * Turns a configured forward into a row that can be edited and back, draws the row's fields, and
 * lists its problems. The form edits the row in place, so a row may hold input that is not valid
 * yet. Checks run on the forward that the row would become, not on the typed text, and so judge
 * exactly what `forward_from_row` hands on.
 */
#include "tools/forward_form.hpp"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "brisvane/base/text.hpp"
#include "brisvane/ui/widgets.hpp"
#include "text/common.hpp"
#include "text/errors.hpp"
#include "text/forwards.hpp"

namespace brisvane::app {
namespace {

using config::ForwardKind;

constexpr float FIELD_WIDTH = 340;
// 0 is allowed since it stands for no target port, and 65535 is the most that the row's 16-bit
// ports hold.
constexpr ui::NumberOptions PORT_FIELD{.min = 0, .max = 65535, .speed = 1};

void kind_field(ui::Ui& ui, ForwardKind& kind) {
    // The order must follow the values of the enumerators, as the kind's number is used as the
    // index and the index is cast back: the third entry is index 2, and so the kind with the value
    // 2.
    const std::string_view kinds[] = {text::FORWARD_LOCAL, text::FORWARD_REMOTE, text::FORWARD_DYNAMIC};
    std::size_t chosen = std::to_underlying(kind);
    if (combo(ui, kinds, chosen, {.width = FIELD_WIDTH}).changed) kind = static_cast<ForwardKind>(chosen);
}

}  // namespace

std::uint64_t new_row_key() {
    static std::atomic<std::uint64_t> last{0};
    // Counts up before it returns, so the first key is 1. The counter is atomic, so that rows made
    // on different threads get different keys too.
    return ++last;
}

// `key` is left to its default, so each call gives the row a new one, even for the same forward. A
// missing target becomes an empty host and port 0, which `forward_from_row` turns back into none.
ForwardEditorRow forward_editor_row(const config::Forward& forward) {
    return {forward.kind,
            forward.bind_address,
            forward.bind_port,
            forward.target_host.value_or(""),
            forward.target_port.value_or(0),
            forward.extra};
}

config::Forward forward_from_row(const ForwardEditorRow& row) {
    config::Forward forward{.kind = row.kind,
                            .bind_address = std::string(trim(row.bind_address)),
                            .bind_port = row.bind_port,
                            .extra = row.extra};
    // The target stays behind in the row, so it is there again when the user switches back from
    // dynamic.
    if (row.kind == ForwardKind::Dynamic) return forward;
    // A host of blanks only counts as none: "  " is trimmed to nothing and leaves the target
    // unset.
    if (const std::string_view host = trim(row.target_host); !host.empty()) forward.target_host = host;
    if (row.target_port != 0) forward.target_port = row.target_port;
    return forward;
}

config::IssueList forward_row_issues(const ForwardEditorRow& row) {
    config::IssueList issues;
    // The empty prefix keeps the paths bare, as in "bind_port". With a prefix,
    // `forward_field_label` would match none of them and give each problem the label of the whole
    // forward.
    config::validate_forward(issues, "", forward_from_row(row));
    return issues;
}

std::string_view forward_field_label(std::string_view key_path) {
    if (key_path == "bind_address") return text::FORWARD_LISTEN_ON;
    if (key_path == "bind_port") return text::FORWARD_LISTEN_PORT;
    if (key_path == "target_host") return text::FORWARD_TARGET_HOST;
    if (key_path == "target_port") return text::FORWARD_TARGET_PORT;
    return text::FORWARD_DEFINITION;
}

void forward_form(ui::Ui& ui, ForwardEditorRow& row) {
    form(ui, [&] {
        form_row(ui, text::FORWARD_TYPE, [&] { kind_field(ui, row.kind); });
        form_row(ui, text::FORWARD_LISTEN_ON, [&] {
            text_field(ui, row.bind_address, {.hint = text::FORWARD_LISTEN_HINT, .width = FIELD_WIDTH});
        });
        form_row(ui, text::FORWARD_LISTEN_PORT, [&] { number_field(ui, row.bind_port, PORT_FIELD); });
        // Reads the kind after its own field has been drawn, so a kind chosen in this frame
        // already counts.
        enabled_if(ui, row.kind != ForwardKind::Dynamic, [&] {
            form_row(ui, text::FORWARD_TARGET_HOST, [&] {
                text_field(ui, row.target_host, {.hint = text::FORWARD_TARGET_HINT, .width = FIELD_WIDTH});
            });
            form_row(ui, text::FORWARD_TARGET_PORT, [&] { number_field(ui, row.target_port, PORT_FIELD); });
        });
    });
}

void show_forward_problems(ui::Ui& ui, const ForwardEditorRow& row, const ForwardProblemOptions& options) {
    const config::IssueList issues = forward_row_issues(row);
    const auto shown = [&](const config::Issue& issue) {
        return options.with_errors || config::is_warning(issue.kind);
    };
    // Several keep to a line each, whole in their tooltips, so that the room beside the buttons shows them
    // all; a single one may take that room's two lines.
    const bool several = std::ranges::count_if(issues, shown) > 1;
    // What blocks a start first, then the warnings.
    for (const bool warnings : {false, true}) {
        for (const config::Issue& issue : issues) {
            if (!shown(issue) || config::is_warning(issue.kind) != warnings) continue;
            const std::string line =
                text::colon_joined(forward_field_label(issue.path), text::issue_text(issue));
            label(ui, line, {.style = warnings ? ui::WARNING_STYLE : ui::ERROR_STYLE, .elide = several});
        }
    }
}

}  // namespace brisvane::app
