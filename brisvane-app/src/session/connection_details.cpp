/*
 * Draws a modal dialog about one connection and reports when it is to close. Remarks on the
 * transport come first, then, if the connection carries SSH details, a warning for a key exchange
 * that is not post-quantum and a table of the algorithms in use. Nothing is kept between calls, so
 * the caller calls again for as long as the result is false.
 */
#include "session/connection_details.hpp"

#include "brisvane/ui/widgets.hpp"
#include "text/common.hpp"
#include "text/menus.hpp"
#include "text/session.hpp"

namespace brisvane::app {
namespace {

constexpr float DIALOG_WIDTH = 640;

void show_algorithms(ui::Ui& ui, const ssh::ConnectionDetails& details) {
    // An empty name gets a wording of its own, so that the cell is not left blank.
    const auto mac = [](std::string_view name) { return name.empty() ? text::DETAILS_NO_MAC.view() : name; };
    // The rows only view the strings in details and the fixed texts, so they must not outlive this
    // call.
    const std::pair<std::string_view, std::string_view> rows[] = {
        {text::DETAILS_KEY_EXCHANGE, details.key_exchange},
        {text::DETAILS_HOST_KEY, details.host_key_algorithm},
        {text::DETAILS_CIPHER_TO_SERVER, details.cipher_to_server},
        {text::DETAILS_CIPHER_FROM_SERVER, details.cipher_from_server},
        {text::DETAILS_MAC_TO_SERVER, mac(details.mac_to_server)},
        {text::DETAILS_MAC_FROM_SERVER, mac(details.mac_from_server)},
        {text::DETAILS_STRICT_KEY_EXCHANGE,
         details.strict_key_exchange ? text::DETAILS_YES : text::DETAILS_NO},
    };
    table(ui, {.columns = {{}, {.width = ui::FILL}}, .rows = std::size(rows), .striped = true},
          [&](std::size_t row, std::size_t column) {
              if (column == 0) {
                  label(ui, rows[row].first);
              } else {
                  monospace_label(ui, rows[row].second);
              }
          });
}

}  // namespace

bool connection_details_dialog(ui::Ui& ui, const session::event::Connected& connection) {
    bool closed = false;
    const bool dismissed = modal(ui, "brisvane-connection-info", {text::DETAILS_TITLE, DIALOG_WIDTH}, [&] {
        if (connection.transport == session::TransportKind::Telnet)
            warning_label(ui, text::DETAILS_TELNET_DIRECT);
        if (connection.transport == session::TransportKind::TelnetViaSsh)
            label(ui, text::DETAILS_TELNET_THROUGH_SSH);
        if (const auto& details = connection.details) {
            if (!ssh::is_post_quantum(details->key_exchange))
                warning_label(ui, text::NOT_POST_QUANTUM_WARNING);
            show_algorithms(ui, *details);
        }
        button_row(ui, [&] { closed = button(ui, text::CLOSE).clicked; });
    });
    // The button sets closed while modal runs its content; dismissed is what modal itself reports.
    // Either one ends the dialog.
    return closed || dismissed;
}

}  // namespace brisvane::app
