// The four readers of settings files: whatever one of them loads must survive being saved and loaded again.

#include <cstddef>
#include <cstdint>

#include "brisvane/base/bytes.hpp"
#include "brisvane/base/utf8.hpp"
#include "brisvane/config/export.hpp"
#include "brisvane/config/folder_tree.hpp"
#include "brisvane/config/folders.hpp"
#include "brisvane/config/saved_workspace.hpp"

using namespace brisvane;
using namespace brisvane::config;

namespace {

// An input that the reader refuses is done once its error is checked. For an accepted one,
// comparing the two saved texts still works where a not-a-number makes the values unequal.
template <class Reader, class Writer>
void check_round_trip(std::string_view text, Reader read, Writer write) {
    const auto loaded = read("input", text);
    if (!loaded) {
        const std::string message = describe(loaded.error());
        if (message.contains('\n') || !is_valid_utf8(message)) fatal("an error is not one line of text");
        return;
    }
    const auto saved = write(*loaded);
    if (!saved) return;  // too large in the written layout
    const auto reloaded = read("saved", *saved);
    // The writer's own output must be readable, so a refusal here is a failure, unlike a refusal
    // of the raw input.
    if (!reloaded) fatal(describe(reloaded.error()));
    if (write(*reloaded) != saved) fatal("a second save differs from the first");
    // Not-a-number equals nothing, not even itself.
    if (*reloaded != *loaded && !saved->contains("nan")) fatal("a value changed");
}

// Keeps only the windows of a whole state, so that the reader yields the type that
// serialize_saved_workspace takes; other parts of the state stay out of the comparison.
ConfigResult<SavedWorkspace> load_windows(const Path& path, std::string_view text) {
    return SavedWorkspace{BRISVANE_TRY(load_state(path, text)).windows};
}

void check_tidying_keeps_the_tree(ProfileList list) {
    // Taken first, because tidy_folders changes the list in place.
    const auto before = build_folder_tree(list);
    tidy_folders(list);
    if (build_folder_tree(list) != before) fatal("tidying changed the folders");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = chars_of({data, size});
    // With -1 libFuzzer leaves the input out of its corpus.
    if (!is_valid_utf8(text)) return -1;
    check_round_trip(text, parse_config, serialize_config_file);
    check_round_trip(text, read_profile_list, serialize_profile_list);
    check_round_trip(text, load_windows, serialize_saved_workspace);
    check_round_trip(text, parse_export_file, serialize_export_file);
    if (auto list = read_profile_list("input", text)) check_tidying_keeps_the_tree(std::move(*list));
    return 0;
}
