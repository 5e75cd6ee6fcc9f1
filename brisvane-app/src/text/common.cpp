/*
 * Builds the texts with inserted values that several screens share. Sentences go through
 * `localized`, which takes an English and a Japanese format with the same arguments, while
 * `colon_joined` and `destination_label` have one form for both languages.
 */
#include "text/common.hpp"

#include <fmt/ranges.h>

#include "brisvane/base/address.hpp"

namespace brisvane::app::text {

std::string colon_joined(std::string_view subject, std::string_view detail) {
    return fmt::format("{}: {}", subject, detail);
}

std::string name_with_detail(std::string_view name, std::string_view detail) {
    return localized("{} ({})", "{}（{}）", name, detail);
}

std::string joined_list(std::span<const std::string> items) {
    // No items give an empty string, and a single item stands without a separator.
    return fmt::to_string(fmt::join(items, LIST_SEPARATOR.view()));
}

std::string destination_label(std::optional<std::string_view> user, std::string_view host,
                              std::uint16_t port) {
    constexpr std::uint16_t SSH_PORT = 22;
    // Port 22 leaves the bare host, and any other port goes through `format_host_port`. User "ana"
    // on host "box" at port 22 gives "ana@box", and without a user just "box".
    const std::string address = port == SSH_PORT ? std::string(host) : format_host_port(host, port);
    return user ? fmt::format("{}@{}", *user, address) : address;
}

std::string telnet_tab_title(std::string_view host, std::uint16_t port) {
    constexpr std::uint16_t TELNET_PORT = 23;
    return "telnet " + (port == TELNET_PORT ? std::string(host) : format_host_port(host, port));
}

std::string saving_failed_text(std::string_view error) {
    return localized("Saving failed: {}", "保存できませんでした: {}", error);
}

std::string settings_not_overwritten_text(std::string_view error) {
    return localized("The settings file cannot be read, so it is not overwritten: {}",
                     "設定ファイルを読めないため、上書きしません: {}", error);
}

std::string profiles_unreadable_text(std::string_view error) {
    return localized("The profiles cannot be read, so they cannot be changed here: {}",
                     "プロファイルを読めないため、ここでは変更できません: {}", error);
}

}  // namespace brisvane::app::text
