#include "brisvane/platform/file_system.hpp"

namespace brisvane::platform {

IoResult<void> create_folders(const Path& folder, Access access) {
    auto created = create_folder(folder, access);
    if (!created && created.error().kind == IoErrorKind::NotFound && folder.has_parent_path() &&
        folder.has_relative_path()) {
        BRISVANE_TRY(create_folders(folder.parent_path(), access));
        created = create_folder(folder, access);
    }
    // Which error an existing folder gives depends on the system and on who owns its parent.
    if (!created && metadata(folder).value_or(Metadata{}).kind == FileKind::Folder) return {};
    return created;
}

}  // namespace brisvane::platform
