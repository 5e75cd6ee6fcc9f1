/*
 * Builds the launcher's texts that carry a name, a folder or a count. Where a folder is optional,
 * a null value means the top level and gets words of its own. Some texts are made in two steps: a
 * localized fragment first, then the sentence around it, so a fragment's spacing and quotes must
 * suit both sentences.
 */
#include "text/launcher.hpp"

namespace brisvane::app::text {

std::string plus_label(std::string_view label) {
    return fmt::format("+ {}", label);
}

std::string drop_profile_hint(std::optional<std::string_view> folder) {
    // The fragment brings its own preposition and quotes. For the folder work the English reads:
    // Drop here to put it in "work".
    const std::string place =
        folder ? localized("in \"{}\"", "「{}」", *folder) : localized("at the top level", "最上位");
    return localized(
        "Drop here to put it {}. Hold Ctrl (Option on macOS) to copy.",
        "ここにドロップすると{}に置きます。Ctrl（macOS では Option）を押しながらドロップするとコピーします。",
        place);
}

// For the name web, 1 gives "web (copy)" and 2 gives "web (copy 2)".
std::string copy_name(std::string_view name, std::uint32_t number) {
    if (number == 1) return localized("{} (copy)", "{} - コピー", name);
    return localized("{} (copy {})", "{} - コピー ({})", name, number);
}

std::string location_label(std::optional<std::string_view> folder) {
    // Just a null folder becomes TOP_LEVEL; an empty string is a value and leaves nothing after
    // the colon.
    return localized("In: {}", "場所: {}", folder.value_or(TOP_LEVEL.view()));
}

std::string delete_folder_text(std::string_view folder, std::uint64_t profiles) {
    if (profiles == 0) {
        return localized("The folder \"{}\" will be removed.", "フォルダー「{}」を削除します。", folder);
    }
    // This phrase is English in either language because the English wording alone uses it, as {1}.
    // The Japanese skips it and takes the count as {2}, so the placeholders must stay numbered.
    // With 3 profiles, {1} is "the 3 profiles in it (sub-folders included)".
    const std::string content = profiles == 1
                                    ? "the profile in it"
                                    : fmt::format("the {} profiles in it (sub-folders included)", profiles);
    return localized(
        "The folder \"{0}\" and {1} will be removed. This cannot be undone.",
        "フォルダー「{0}」と、その中の {2} 個のプロファイル（下の階層のものを含む）を削除します。元に戻せません。",
        folder, content, profiles);
}

std::string delete_profile_text(std::string_view profile) {
    return localized("The profile \"{}\" will be removed. This cannot be undone.",
                     "プロファイル「{}」を削除します。元に戻せません。", profile);
}

std::string from_folder_hint(std::string_view value) {
    return localized("from the folder: {}", "フォルダーの共通設定: {}", value);
}

std::string folder_key_files_hint(std::string_view key_files) {
    return localized("None: the folder's key files are used ({}).",
                     "なし: フォルダーの共通設定の鍵を使います（{}）。", key_files);
}

std::string folder_settings_title(std::string_view folder) {
    return localized("Settings for the folder “{}”", "フォルダー「{}」の共通設定", folder);
}

std::string key_files_line(std::string_view key_files) {
    return localized("    key files: {}", "    鍵ファイル: {}", key_files);
}

std::string folder_exists_text(std::string_view folder) {
    return localized("A folder \"{}\" already exists.", "フォルダー「{}」はすでにあります。", folder);
}

std::string profile_exists_text(std::string_view name, std::optional<std::string_view> folder) {
    // The quotes belong to a real folder name, so they are added here and not in the sentence;
    // TOP_LEVEL goes in without them.
    const std::string place = folder ? localized("\"{}\"", "「{}」", *folder) : TOP_LEVEL.str();
    return localized("A profile named \"{}\" is already in {}.",
                     "{1}には「{0}」という名前のプロファイルがすでにあります。", name, place);
}

}  // namespace brisvane::app::text
