#include "launcher/quick_connect.hpp"

#include <vector>

#include "brisvane/base/text.hpp"
#include "brisvane/ui/widgets.hpp"
#include "text/errors.hpp"
#include "text/launcher.hpp"

namespace brisvane::app {

namespace {

constexpr float FIELD_WIDTH = 280;
constexpr float PORT_WIDTH = 80;

std::optional<session::Destination> submit(QuickConnect& quick) {
    std::vector<std::string> arguments;
    for (const auto& [option, value] : {std::pair{"-p", trim(quick.port)}, {"-l", trim(quick.user)}}) {
        if (!value.empty()) arguments.insert(arguments.end(), {option, std::string(value)});
    }
    arguments.insert(arguments.end(), {"--", std::string(trim(quick.host))});

    auto destination = session::parse_connect_args(arguments);
    quick.error = destination ? std::nullopt : std::optional(destination.error());
    return destination ? std::optional(std::move(*destination)) : std::nullopt;
}

}  // namespace

std::optional<session::Destination> quick_connect_form(ui::Ui& ui, QuickConnect& quick,
                                                       bool open_by_default) {
    const bool open = quick.open.value_or(open_by_default);
    id_scope(ui, "brisvane-quick-connect", [&] {
        if (tree_row(ui, text::QUICK_CONNECT_HEADING, open)) quick.open = !open;
    });
    if (!open) return std::nullopt;

    bool submitted = false;
    const auto field = [&](std::string& value, const ui::TextFieldOptions& options) {
        if (text_field(ui, value, options).submitted) submitted = true;
    };
    indented(ui, [&] {
        id_scope(ui, "brisvane-quick-connect-form", [&] {
            form(ui, [&] {
                form_row(ui, text::HOST, [&] { field(quick.host, {.width = FIELD_WIDTH}); });
                form_row(ui, text::USER,
                         [&] { field(quick.user, {.hint = text::LOCAL_USER_HINT, .width = FIELD_WIDTH}); });
                form_row(ui, text::PORT, [&] {
                    field(quick.port, {.width = PORT_WIDTH});
                    if (primary_button(ui, text::CONNECT)) submitted = true;
                    // Beside the button, so that neither it nor the list above moves when the error comes.
                    if (quick.error) {
                        label(ui, text::error_text(*quick.error), {.style = ui::ERROR_STYLE, .elide = true});
                    }
                });
            });
        });
    });
    return submitted ? submit(quick) : std::nullopt;
}

}  // namespace brisvane::app
