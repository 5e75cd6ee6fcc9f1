#pragma once

#include <cstdint>
#include <type_traits>

#include "brisvane/base/secret.hpp"
#include "brisvane/base/wire.hpp"
#include "brisvane/ssh/error.hpp"

namespace brisvane::ssh {

/// The numbers of RFC 4250 that appear above the transport.
enum class MessageType : std::uint8_t {
    Disconnect = 1,
    ServiceRequest = 5,
    ServiceAccept = 6,
    ExtensionInfo = 7,
    KeyExchangeInit = 20,
    NewKeys = 21,
    AuthRequest = 50,
    AuthFailure = 51,
    AuthSuccess = 52,
    AuthBanner = 53,
    /// By the method: the key would do, the password has expired, or here are questions.
    AuthContinue = 60,
    AuthAnswers = 61,
    GlobalRequest = 80,
    RequestSuccess = 81,
    RequestFailure = 82,
    ChannelOpen = 90,
    ChannelOpenConfirmation = 91,
    ChannelOpenFailure = 92,
    ChannelWindowAdjust = 93,
    ChannelData = 94,
    ChannelExtendedData = 95,
    ChannelEof = 96,
    ChannelClose = 97,
    ChannelRequest = 98,
    ChannelSuccess = 99,
    ChannelFailure = 100,
};

struct Message {
    MessageType type;
    ByteView body;
};

/// The wire form of some values: a flag or a message type as a byte, any other number as 32 bits, and text or
/// bytes with their length.
template <class... Values>
SecretBytes fields(const Values&... values) {
    SecretBytes bytes;
    [[maybe_unused]] const auto write = [&]<class T>(const T& value) {
        ByteWriter writer(bytes);
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, MessageType>) {
            writer.u8(static_cast<std::uint8_t>(value));
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            writer.u32(static_cast<std::uint32_t>(value));
        } else if constexpr (std::is_convertible_v<T, std::string_view>) {
            writer.string(value);
        } else {
            writer.blob(value);
        }
    };
    (write(values), ...);
    return bytes;
}

/// The failure for a message that is cut short or out of place.
inline auto bad_message(MessageType type) {
    return fail(SshError{
        SshError::Protocol{"malformed or unexpected message " + std::to_string(std::to_underlying(type))}});
}

inline auto disconnected(DisconnectReason reason) {
    return fail(SshError{SshError::Disconnected{std::move(reason)}});
}

}  // namespace brisvane::ssh
