/*
 * Builds the file transfer texts that contain a name, a size or a count, giving localized an
 * English and a Japanese pattern with the same arguments in the same order.
 */
#include "text/transfers.hpp"

namespace brisvane::app::text {

std::string download_selected_label(std::uint64_t count) {
    return localized("Download {} selected...", "選んだ {} 個をダウンロード...", count);
}

std::string listing_cut_text(std::uint64_t shown) {
    return localized("This folder holds too many entries; only the first {} are shown.",
                     "このフォルダーは項目が多すぎるため、最初の {} 個だけを表示しています。", shown);
}

std::string transfer_progress_label(std::string_view done, std::string_view total, std::uint64_t files_done,
                                    std::uint64_t files_total) {
    // Sizes arrive as finished text and file counts as numbers: "1.5 MB", "4 MB", 2 and 5 give
    // "1.5 MB / 4 MB (2/5 files)".
    return localized("{} / {} ({}/{} files)", "{} / {}（{}/{} ファイル）", done, total, files_done,
                     files_total);
}

std::string done_with_skips_label(std::uint64_t skipped) {
    return localized("Done, {} skipped", "完了（{} 個をスキップ）", skipped);
}

std::string more_items_text(std::uint64_t count) {
    return localized("and {} more", "ほか {} 個", count);
}

std::string replace_question_text(std::string_view name) {
    return localized("{} already exists. Replace it?", "{} はすでにあります。置き換えますか？", name);
}

}  // namespace brisvane::app::text
