/*
 * Picks a reader for the text of a private key: a PuTTY prefix on the first line selects the PPK
 * reader, otherwise the label of the first private key block decides between OpenSSH and PEM.
 */
#include "keys/containers.hpp"

#include "brisvane/base/sanitize.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"

namespace brisvane::ssh {
namespace {

constexpr std::size_t MAX_SHOWN_NAME_CHARACTERS = 64;

}  // namespace

KeyResult<DecodedKey> read_any_key(std::string_view text, const KdfLimits& limits) {
    const auto lines = split(trim_start(without_byte_order_mark(text)), '\n');
    if (lines.front().starts_with(PPK_PREFIX)) return read_ppk_key(lines, limits);

    const auto block = find_armored_key(lines);
    if (!block) return fail(KeyFileError::NotAKey{});
    return block->label == OPENSSH_LABEL ? read_openssh_key(block->body, limits)
                                         : read_pem_key(*block, limits);
}

// The name comes from the file, so it is cut to 64 characters and then sanitized before a message
// shows it.
KeyFileError::UnsupportedCipher unsupported_cipher(std::string_view name) {
    return {sanitize_remote_line(first_characters(name, MAX_SHOWN_NAME_CHARACTERS))};
}

}  // namespace brisvane::ssh
