#pragma once

#include <optional>

#include "brisvane/base/bytes.hpp"
#include "brisvane/base/secret.hpp"

namespace brisvane {

enum class Base64Padding { With, Without };

/// Base64 in the standard alphabet, on one line.
std::string base64_encode(ByteView data, Base64Padding padding = Base64Padding::With);
/// The bytes of Base64 text, whose padding may be left out. White space or any other stray character
/// makes the text invalid.
std::optional<Bytes> base64_decode(std::string_view text);

/// The same two for key material.
Secret base64_encode_secret(ByteView data);
std::optional<SecretBytes> base64_decode_secret(std::string_view text);

/// Two lower-case hexadecimal digits a byte.
std::string hex_encode(ByteView data);
/// The bytes of an even number of hexadecimal digits in either case.
std::optional<Bytes> hex_decode(std::string_view text);

}  // namespace brisvane
