#include "socks.hpp"

#include <algorithm>

#include "brisvane/base/wire.hpp"

namespace brisvane::ssh {
namespace {

constexpr std::uint8_t VERSION = 5;
constexpr std::uint8_t NO_AUTHENTICATION = 0;
constexpr std::uint8_t NO_ACCEPTABLE_METHOD = 0xFF;
constexpr std::uint8_t CONNECT = 1;
constexpr std::uint8_t IPV4_ADDRESS = 1;
constexpr std::uint8_t DOMAIN_NAME = 3;
constexpr std::uint8_t IPV6_ADDRESS = 4;

SocksHandshake::Step refuse(decltype(SocksError::value) error, Bytes reply = {}) {
    return {std::move(reply), fail(SocksError{error})};
}

template <std::size_t Size>
std::string address_text(ByteView bytes) {
    std::array<std::uint8_t, Size> address{};
    std::ranges::copy(bytes, address.begin());
    return IpAddress(address).to_string();
}

bool is_host_name(ByteView name) {
    return !name.empty() &&
           std::ranges::all_of(name, [](std::uint8_t byte) { return byte > ' ' && byte <= '~'; });
}

}  // namespace

Bytes encode_socks_reply(SocksReply reply) {
    // The address that the server connected from is not known here, so it is always 0.0.0.0:0.
    return {VERSION, std::to_underlying(reply), 0, IPV4_ADDRESS, 0, 0, 0, 0, 0, 0};
}

SocksHandshake::Step SocksHandshake::take(ByteView bytes) {
    switch (field_) {
        case Field::Version:
            return bytes[0] == VERSION ? expect(Field::MethodCount, 1)
                                       : refuse(SocksError::NotSocks5{bytes[0]});
        case Field::MethodCount: return expect(Field::Methods, bytes[0]);
        case Field::Methods:
            if (std::ranges::count(bytes, NO_AUTHENTICATION) == 0) {
                return refuse(SocksError::NoAcceptableMethod{}, {VERSION, NO_ACCEPTABLE_METHOD});
            }
            return expect(Field::Request, 4, {VERSION, NO_AUTHENTICATION});
        case Field::Request: return take_request(bytes);
        case Field::Address:
            host_ = bytes.size() == 4 ? address_text<4>(bytes) : address_text<16>(bytes);
            return expect(Field::Port, 2);
        case Field::NameLength: return expect(Field::Name, bytes[0]);
        case Field::Name:
            if (!is_host_name(bytes)) {
                return refuse(SocksError::InvalidHostName{}, encode_socks_reply(SocksReply::GeneralFailure));
            }
            host_ = chars_of(bytes);
            return expect(Field::Port, 2);
        case Field::Port: return {.outcome = ForwardTarget{std::move(host_), ByteReader(bytes).u16()}};
    }
    std::unreachable();
}

SocksHandshake::Step SocksHandshake::take_request(ByteView bytes) {
    const std::uint8_t version = bytes[0];
    const std::uint8_t command = bytes[1];
    const std::uint8_t address_type = bytes[3];
    if (version != VERSION) return refuse(SocksError::NotSocks5{version});
    if (command != CONNECT) {
        return refuse(SocksError::UnsupportedCommand{command},
                      encode_socks_reply(SocksReply::CommandNotSupported));
    }
    switch (address_type) {
        case IPV4_ADDRESS: return expect(Field::Address, 4);
        case IPV6_ADDRESS: return expect(Field::Address, 16);
        case DOMAIN_NAME: return expect(Field::NameLength, 1);
        default:
            return refuse(SocksError::UnsupportedAddressType{address_type},
                          encode_socks_reply(SocksReply::AddressTypeNotSupported));
    }
}

SocksHandshake::Step SocksHandshake::expect(Field field, std::size_t size, Bytes reply) {
    field_ = field;
    wanted_ = size;
    return {std::move(reply)};
}

}  // namespace brisvane::ssh
