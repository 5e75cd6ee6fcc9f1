/*
 * Builds the known hosts manager's texts that carry values. The functions hand an English and a
 * Japanese format string to localized, which picks one during the call, so a finished label has to
 * be built again after a change of language.
 */
#include "text/keys.hpp"

namespace brisvane::app::text {

std::string known_hosts_file_label(std::string_view file, bool own_file) {
    if (own_file) return localized("{} (brisvane)", "{}（brisvane）", file);
    return localized("{} (read only, not changed by brisvane)", "{}（読み取り専用。brisvane は変更しません）",
                     file);
}

std::string line_number_label(std::uint64_t line) {
    return localized("line {}", "{} 行目", line);
}

std::string delete_host_key_text(std::string_view host, std::string_view key_type,
                                 std::string_view fingerprint) {
    return localized("{}\n{} {}\n\nThe next connection to this host will ask you to confirm its key again.",
                     "{}\n{} {}\n\n次にこのホストへ接続するとき、鍵の確認をもう一度求められます。", host,
                     key_type, fingerprint);
}

// Takes its values in the same order as delete_host_key_text but warns of a different effect:
// there a key is forgotten, here a key that was refused can be accepted again.
std::string delete_revocation_text(std::string_view host, std::string_view key_type,
                                   std::string_view fingerprint) {
    return localized(
        "{}\n{} {}\n\nThis line marks the key as revoked. Once it is deleted, a server presenting this key is no longer refused: you will be asked to confirm the key as if it were new.",
        "{}\n{} {}\n\nこの行は鍵を失効として記録しています。削除すると、この鍵を示すサーバーを拒否しなくなり、新しい鍵と同じように確認を求められます。",
        host, key_type, fingerprint);
}

}  // namespace brisvane::app::text
