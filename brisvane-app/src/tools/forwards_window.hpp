#pragma once

#include <optional>
#include <span>
#include <variant>

#include "brisvane/session/command.hpp"
#include "brisvane/ssh/forward/status.hpp"
#include "brisvane/ui/layout.hpp"
#include "text/language.hpp"
#include "tools/forward_form.hpp"

namespace brisvane::app {

/// The dialog that lists a session's port forwards and starts further ones.
class ForwardsWindow {
public:
    struct Close {};
    using Action = std::variant<session::command::AddForward, session::command::RemoveForward, Close>;

    std::optional<Action> show(ui::Ui& ui, std::span<const ssh::ForwardStatus> forwards);

    /// What a row of the list shows, built again only when its forward or the language changes.
    struct RowTexts {
        /// What they were built from.
        ssh::ForwardStatus forward;
        text::UiLanguage language = text::UiLanguage::English;
        std::string definition;
        /// Why it did not start, or else where it could not listen and why its latest connection failed.
        std::string error;
        /// One line each.
        std::string addresses;
        std::string state;
        std::string connections;
    };

    /// The widest word or line of a column's texts, which its cells keep whole. It is measured again only
    /// when the texts or the scale change.
    struct WidestWord {
        std::uint64_t texts_revision = 0;
        float scale = 0;
        float width = 0;
    };

private:
    /// Builds the texts of the rows whose forwards or language have changed since.
    void update_texts(std::span<const ssh::ForwardStatus> forwards);
    /// The id of the forward that the user stopped.
    std::optional<std::uint64_t> show_list(ui::Ui& ui, std::span<const ssh::ForwardStatus> forwards);
    std::optional<Action> start();

    std::vector<RowTexts> texts_;
    /// Counts the changes of `texts_`.
    std::uint64_t texts_revision_ = 0;
    struct {
        WidestWord definitions, errors, addresses, states, connections;
    } widths_;
    /// The forward whose row is brought into view.
    struct Reveal {
        std::uint64_t id;
        ui::RevealOnce once;
    };
    std::optional<Reveal> reveal_;
    ForwardEditorRow row_;
    /// From a refused start to a successful one.
    bool show_problems_ = false;
};

}  // namespace brisvane::app
