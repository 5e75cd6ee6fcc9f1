/*
 * Holds the titles, filter names and failure messages for choosing files and folders. They are
 * compile-time Text constants that give the wording of the language in force when converted, so a
 * dialog opened after a change of language gets the new one.
 */
#pragma once

// The titles and filters of the system's file pickers.

#include "text/common.hpp"

namespace brisvane::app::text {

inline constexpr Text PICK_PRIVATE_KEY{"Choose a private key file", "秘密鍵のファイルの選択"};
inline constexpr Text PICK_LOG_DIRECTORY{"Choose the directory for session logs",
                                         "セッションログの保存先の選択"};
inline constexpr Text PICK_RECORDING_DIRECTORY{"Choose the directory for recordings", "記録の保存先の選択"};
inline constexpr Text PICK_RECORDING{"Play a recording", "記録の再生"};
// This title and the next repeat the menu entries that lead to them, without the dots.
inline constexpr Text PICK_EXPORT_FILE{"Export settings and profiles", "設定とプロファイルの書き出し"};
inline constexpr Text PICK_IMPORT_FILE{"Import settings and profiles", "設定とプロファイルの読み込み"};
inline constexpr Text PICK_DOWNLOAD_DIRECTORY{"Download into", "ダウンロード先の選択"};
inline constexpr Text PICK_FILES_TO_UPLOAD{"Files to upload", "アップロードするファイルの選択"};
inline constexpr Text PICK_PRIVATE_KEY_SAVE_PATH{"Save the private key as", "秘密鍵に名前を付けて保存"};
inline constexpr Text PICK_BACKGROUND_IMAGE{"Choose a background image", "背景画像の選択"};
// The same in both languages, so the suggested file name does not depend on the language of the
// user interface.
inline constexpr Text EXPORT_FILE_NAME = Text::same("brisvane-export.toml");
inline constexpr Text TOML_FILTER = Text::same("TOML");
inline constexpr Text IMAGES_FILTER{"Images", "画像"};

/// When no file dialog could be shown at all.
inline constexpr Text NO_FILE_PICKER{
    "No file dialog can be opened: neither the desktop portal (xdg-desktop-portal) nor zenity was found. "
    "Install one of them to choose files and folders.",
    "ファイルを選ぶダイアログを開けません。デスクトップポータル（xdg-desktop-portal）も zenity "
    "も見つかりませんでした。ファイルやフォルダーを選ぶには、どちらかをインストールしてください。"};
// NO_FILE_PICKER names Linux components that the user can install. On Windows the dialog belongs
// to the system, so this text reports the failure and suggests no installation.
inline constexpr Text NO_WINDOWS_FILE_PICKER{"No file dialog can be opened: Windows did not provide one.",
                                             "ファイルを選ぶダイアログを開けません。Windows "
                                             "がダイアログを用意できませんでした。"};

}  // namespace brisvane::app::text
