/*
 * Turns drags, drops and context menus on the connections screen into requests and questions. A
 * drag carries a `DragItem`, which is either a profile's mark or a folder's path. Dropped profiles
 * and the menus for moving and copying go through `move_or_copy_action`, so both follow the same
 * rules, while a dragged folder is taken only by `accept_reordering`. A request lands in
 * `frame.action`, where a later one replaces an earlier one, and a question becomes the launcher's
 * prompt. The list itself is only read here.
 */
#include "launcher/launcher_gestures.hpp"

#include "brisvane/base/match.hpp"
#include "brisvane/config/folders.hpp"
#include "brisvane/ui/widgets.hpp"
#include "launcher/launcher_prompts.hpp"
#include "text/launcher.hpp"

namespace brisvane::app {

namespace {

using Action = LauncherAction;

constexpr float DROP_LINE_WIDTH = 2;

// Null both when nothing is being dragged and when the item is of the other kind, since `get_if`
// accepts a null pointer.
template <class Kind>
const Kind* dragged_as(ui::Ui& ui) {
    return std::get_if<Kind>(ui::dragged<DragItem>(ui));
}

bool copy_modifier_held(ui::Ui& ui) {
    return ui.input().modifiers().ctrl;
}

void profile_drop_target(LauncherFrame& frame, const ui::Response& widget, const FolderOrTop& folder) {
    const auto* profile = dragged_as<ProfileMark>(frame.ui);
    if (!profile || !widget.contains_pointer) return;
    // Worked out while the profile still hovers, so that `drop_target` is called only where a drop
    // would do something. Over the profile's own folder that is the case only while Ctrl is held.
    auto action = move_or_copy_action(*profile, folder, copy_modifier_held(frame.ui), frame.list);
    if (action && drop_target(frame.ui, widget)) frame.action = std::move(action);
}

void folder_picker(LauncherFrame& frame, const DragItem& item, bool copy) {
    const auto offer = [&](std::string_view name, const FolderOrTop& target) {
        auto action = move_or_copy_action(item, target, copy, frame.list);
        // A target that the item cannot go to stays in the menu but is disabled, so the menu has
        // the same entries for every item.
        if (menu_item(frame.ui, name, {.enabled = action.has_value()})) frame.action = std::move(action);
    };
    offer(text::TOP_LEVEL, std::nullopt);
    for (const std::string& path : frame.state.tree.menu_folders) offer(path, path);
}

void move_copy_menu(LauncherFrame& frame, const DragItem& item) {
    separator(frame.ui);
    submenu(frame.ui, text::MOVE_TO, [&] { folder_picker(frame, item, false); });
    submenu(frame.ui, text::COPY_TO, [&] { folder_picker(frame, item, true); });
    separator(frame.ui);
}

void new_items_menu(LauncherFrame& frame, const FolderOrTop& folder) {
    if (menu_item(frame.ui, text::PROFILE_NEW)) frame.request(Action::NewProfile{folder});
    if (menu_item(frame.ui, text::FOLDER_NEW)) frame.ask(LauncherPrompt::NewFolder{.parent = folder});
}

void profile_context_menu(LauncherFrame& frame, const ProfileMark& profile) {
    if (menu_item(frame.ui, text::CONNECT)) frame.request(Action::Connect{profile.index});
    if (menu_item(frame.ui, text::PROFILE_EDIT)) frame.request(Action::EditProfile{profile.index});
    if (menu_item(frame.ui, text::PROFILE_DUPLICATE)) frame.request(Action::DuplicateProfile{profile.index});
    move_copy_menu(frame, profile);
    // The question is answered in a later frame, so it takes the mark and not just an index, which
    // holds only for this frame's list.
    if (menu_item(frame.ui, text::PROFILE_DELETE)) frame.ask(LauncherPrompt::DeleteProfile{profile});
}

void folder_context_menu(LauncherFrame& frame, const std::string& path) {
    new_items_menu(frame, path);
    if (menu_item(frame.ui, text::FOLDER_RENAME))
        frame.ask(LauncherPrompt::RenameFolder{path, std::string(config::folder_leaf_name(path))});
    if (menu_item(frame.ui, text::FOLDER_SETTINGS)) frame.request(Action::EditFolderSettings{path});
    move_copy_menu(frame, path);
    if (menu_item(frame.ui, text::FOLDER_DELETE)) frame.ask(folder_delete_prompt(frame.list, path));
}

}  // namespace

// Gives nothing if the item cannot go to the target or is there already. The callers use that to
// refuse a drop or to disable a menu entry.
std::optional<LauncherAction> move_or_copy_action(const DragItem& item, const FolderOrTop& target, bool copy,
                                                  const config::ProfileList& list) {
    return match(
        item,
        [&](const ProfileMark& profile) -> std::optional<Action> {
            // The list may have changed since the mark was made, so the profile is looked up
            // again. If it is gone, there is no action.
            const auto index = find_marked(list.profiles, profile);
            if (!index) return std::nullopt;
            if (copy) return Action{Action::CopyProfile{target, *index}};
            // Comes after the copy, because a profile may be copied within its own folder but
            // moving it there would change nothing.
            if (profile.folder == target) return std::nullopt;
            return Action{Action::MoveProfile{target, *index}};
        },
        [&](const std::string& path) -> std::optional<Action> {
            // Holds for copies too: a folder cannot go to a place inside itself.
            if (config::is_in_folder(target, path)) return std::nullopt;
            if (copy) return Action{Action::CopyFolder{path, target}};
            if (config::folder_parent_path(path) == target.value_or("")) return std::nullopt;
            return Action{Action::MoveFolder{path, target}};
        });
}

bool is_dragging_profile(ui::Ui& ui) {
    return dragged_as<ProfileMark>(ui) != nullptr;
}

void attach_profile(LauncherFrame& frame, const ui::Response& widget, std::size_t index) {
    const config::StoredProfile& profile = frame.list.profiles[index];
    if (widget.drag_started || widget.dragged) {
        // Read anew in each frame of the drag, so pressing or releasing Ctrl on the way changes
        // the label and the pointer. `profile_drop_target` reads the same key when it picks the
        // action.
        const bool copy = copy_modifier_held(frame.ui);
        drag_source(frame.ui, widget, DragItem(mark_profile(frame.list.profiles, index)),
                    copy ? text::plus_label(profile.name) : profile.name);
        frame.ui.set_pointer_shape(copy ? ui::PointerShape::Copy : ui::PointerShape::Grab);
    }
    // Dropping onto a profile means dropping into the folder that holds it.
    profile_drop_target(frame, widget, profile.folder);
    context_menu(frame.ui, widget,
                 [&] { profile_context_menu(frame, mark_profile(frame.list.profiles, index)); });
}

// Ctrl makes no difference to the label or the pointer here, since dragging a folder only reorders
// it. Copying one is left to the menu.
void attach_folder(LauncherFrame& frame, const ui::Response& widget, const std::string& path) {
    if (widget.drag_started || widget.dragged) {
        drag_source(frame.ui, widget, DragItem(path), config::folder_leaf_name(path));
        frame.ui.set_pointer_shape(ui::PointerShape::Grab);
    }
    profile_drop_target(frame, widget, path);
    context_menu(frame.ui, widget, [&] { folder_context_menu(frame, path); });
}

void attach_area(LauncherFrame& frame, const ui::Response& widget, const FolderOrTop& folder) {
    profile_drop_target(frame, widget, folder);
    context_menu(frame.ui, widget, [&] { new_items_menu(frame, folder); });
}

// Lets a dragged folder be dropped in front of or behind a sibling, depending on which half of the
// widget the pointer is over. Folders with another parent are ignored, so a drop never moves a
// folder to a different level.
void accept_reordering(LauncherFrame& frame, const ui::Response& widget, const FolderPlace& place,
                       Stacking stacking, ui::Rect block) {
    const auto* moved = dragged_as<std::string>(frame.ui);
    const auto pointer = frame.ui.input().pointer();
    if (!moved || !pointer || !widget.contains_pointer || *moved == place.path) return;
    if (config::folder_parent_path(*moved) != config::folder_parent_path(place.path)) return;

    const bool vertical = stacking == Stacking::Vertical;
    const ui::Point middle = widget.rect.center();
    // With a row from 100 to 140 the middle is 120: a pointer at 110 means in front, and one at
    // 120 already means behind.
    const bool in_front = vertical ? pointer->y < middle.y : pointer->x < middle.x;
    // The folder stands there already, so neither a line nor a request is due. With A, B and C in
    // order, this is A over the first half of B or C over its second half.
    if (*moved == (in_front ? place.previous : place.next)) return;

    const ui::Painter painter = frame.ui.painter();
    // The widget decides the side, but the line is drawn along the edge of `block`.
    const float x = in_front ? block.left : block.right;
    const float y = in_front ? block.top : block.bottom;
    painter.line(vertical ? ui::Point{block.left, y} : ui::Point{x, block.top},
                 vertical ? ui::Point{block.right, y} : ui::Point{x, block.bottom}, ui::theme::ACCENT_LINE,
                 DROP_LINE_WIDTH);
    if (dropped_on(frame.ui, widget))
        frame.request(Action::ReorderFolder{*moved, in_front ? place.path : place.next});
}

}  // namespace brisvane::app
