/*
 * Holds the wording of the remote file listing, of the transfer notice and of the question about a
 * target that exists. Each fixed text is an inline constant that pairs English with Japanese, so
 * that the sources which include it share one object. A text that carries a count, an amount or a
 * name is a function instead, which returns a string of its own.
 */
#pragma once

// Remote files, and the transfers of a session.

#include <cstdint>

#include "text/common.hpp"

namespace brisvane::app::text {

inline constexpr Text REMOTE_FILES_TITLE{"Remote files", "リモートのファイル"};
inline constexpr Text REMOTE_UP{"Up", "上へ"};
inline constexpr Text REMOTE_FOLDER{"Folder", "フォルダー"};
inline constexpr Text REMOTE_GO{"Go", "表示"};
inline constexpr Text REMOTE_OPEN_FOLDER{"Open folder", "開く"};
inline constexpr Text REMOTE_REFRESH{"Refresh", "更新"};
inline constexpr Text REMOTE_LISTING{"Listing...", "一覧を取得しています..."};
inline constexpr Text REMOTE_FOLDER_EMPTY{"This folder is empty.", "このフォルダーは空です。"};
inline constexpr Text REMOTE_UPLOAD_HERE{"Upload files here...", "ここにアップロード..."};
// These four name the kind of an entry. Folder is a text of its own here, in lower case, although
// its Japanese is the same as that of the "Folder" above.
inline constexpr Text REMOTE_KIND_FILE{"file", "ファイル"};
inline constexpr Text REMOTE_KIND_FOLDER{"folder", "フォルダー"};
inline constexpr Text REMOTE_KIND_LINK{"link", "リンク"};
inline constexpr Text REMOTE_KIND_OTHER{"other", "その他"};
std::string download_selected_label(std::uint64_t count);
std::string listing_cut_text(std::uint64_t shown);

// The notice of a transfer.
inline constexpr Text CLOSE_NOTICE{"Close notice", "通知を閉じる"};
// The Japanese of this command is also that of the "Cancelled" state below, so the Japanese text
// alone does not tell the two apart.
inline constexpr Text TRANSFER_CANCEL{"Cancel", "中止"};
inline constexpr Text TRANSFER_UPLOAD{"Upload", "アップロード"};
inline constexpr Text TRANSFER_DOWNLOAD{"Download", "ダウンロード"};
inline constexpr Text TRANSFER_WAITING{"Waiting", "待機中"};
inline constexpr Text TRANSFER_SCANNING{"Looking through folders", "フォルダーを確認中"};
inline constexpr Text TRANSFER_COPYING{"Copying", "コピー中"};
inline constexpr Text TRANSFER_DONE{"Done", "完了"};
inline constexpr Text TRANSFER_FAILED{"Failed", "失敗"};
inline constexpr Text TRANSFER_CANCELLED{"Cancelled", "中止"};
/// The amounts of data come with their units.
std::string transfer_progress_label(std::string_view done, std::string_view total, std::uint64_t files_done,
                                    std::uint64_t files_total);
// Takes the number of skipped items, for a transfer that is done but left some out.
std::string done_with_skips_label(std::uint64_t skipped);
std::string more_items_text(std::uint64_t count);

// A target that exists.
inline constexpr Text REPLACE_FILE_TITLE{"Replace the file?", "ファイルを置き換えますか？"};
inline constexpr Text REPLACE{"Replace", "置き換える"};
inline constexpr Text SKIP{"Skip", "スキップ"};
inline constexpr Text REPLACE_ALL{"Replace all", "すべて置き換える"};
inline constexpr Text SKIP_ALL{"Skip all", "すべてスキップ"};
inline constexpr Text CANCEL_TRANSFER{"Cancel transfer", "転送を中止"};
std::string replace_question_text(std::string_view name);

}  // namespace brisvane::app::text
