/*
 * Puts the count into the wording of the language in force, also for zero.
 */
#include "text/menus.hpp"

namespace brisvane::app::text {

std::string unfinished_transfers_text(std::uint64_t count) {
    return localized("{} file transfer(s) not finished. Click to show the list.",
                     "完了していないファイル転送が {} 件あります。クリックすると一覧を表示します。", count);
}

}  // namespace brisvane::app::text
