#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "brisvane/base/bytes.hpp"

// The packets of SFTP version 3 (draft-ietf-secsh-filexfer-02) that a client sends and receives. No I/O.

namespace brisvane::ssh::sftp {

inline constexpr std::uint32_t PROTOCOL_VERSION = 3;

/// Every packet begins with its length, which does not count itself.
inline constexpr std::size_t LENGTH_SIZE = 4;
/// The longest reply that is accepted: four times what OpenSSH ever sends.
inline constexpr std::size_t MAX_REPLY_SIZE = std::size_t{1} << 20;

enum class PacketType : std::uint8_t {
    Init = 1,
    Version = 2,
    Open = 3,
    Close = 4,
    Read = 5,
    Write = 6,
    Lstat = 7,
    FStat = 8,
    FSetStat = 10,
    OpenDir = 11,
    ReadDir = 12,
    Remove = 13,
    MakeDir = 14,
    RealPath = 16,
    Rename = 18,
    Status = 101,
    Handle = 102,
    Data = 103,
    Name = 104,
    Attrs = 105,
    Extended = 200,
    ExtendedReply = 201,
};

/// The flags of an open request.
enum class OpenMode : std::uint32_t {
    Read = 0x01,
    /// Write, create and truncate.
    Replace = 0x1A,
    /// Write and create, failing if the file exists.
    CreateNew = 0x2A,
};

/// A request borrows its texts and data: it is encoded as soon as it is made.
namespace request {

struct Init {};
struct Open {
    std::string_view path;
    OpenMode mode;
};
struct Read {
    std::string_view handle;
    std::uint64_t offset;
    std::uint32_t length;
};
struct Write {
    std::string_view handle;
    std::uint64_t offset;
    ByteView data;
};
struct MakeDir {
    std::string_view path;
};
/// Gives an open file these permission bits, and changes nothing else about it.
struct SetMode {
    std::string_view handle;
    std::uint32_t mode;
};
/// With `replacing`, the extension that puts the file in the place of one that exists, in one step; without
/// it, the plain request, which fails when the new name is taken.
struct Rename {
    std::string_view from;
    std::string_view to;
    bool replacing;
};
/// The requests that carry just one string: a path, a handle or the name of an extension.
struct Simple {
    PacketType type;
    std::string_view argument;
};

}  // namespace request

using Request = std::variant<request::Init, request::Open, request::Read, request::Write, request::MakeDir,
                             request::SetMode, request::Rename, request::Simple>;

/// Appends the whole packet. `Init` carries no id.
void encode_request(Bytes& out, std::uint32_t id, const Request& request);

/// A server may send any other number too.
enum class StatusCode : std::uint32_t {
    Ok = 0,
    Eof = 1,
    NoSuchFile = 2,
    PermissionDenied = 3,
    Failure = 4,
    BadMessage = 5,
    NoConnection = 6,
    ConnectionLost = 7,
    Unsupported = 8,
};

/// The numeric ids of a file's user and group, as the server reports them.
struct Owner {
    std::uint32_t user = 0;
    std::uint32_t group = 0;

    bool operator==(const Owner&) const = default;
};

/// The attributes of a file that are of use here.
struct Attributes {
    std::optional<std::uint64_t> size;
    std::optional<Owner> owner;
    std::optional<std::uint32_t> mode;
    std::optional<std::uint32_t> modified;
};

namespace reply {

struct Version {
    std::uint32_t version = 0;
    std::vector<std::pair<std::string, std::string>> extensions;
};
struct Status {
    StatusCode code = StatusCode::Ok;
    std::string message;
};
struct Handle {
    std::string handle;
};
/// Keeps the packet it came in, so that file contents reach the disk without another copy.
struct Data {
    Bytes packet;
    std::size_t offset = 0;
    std::size_t size = 0;

    [[nodiscard]] ByteView bytes() const { return ByteView(packet).subspan(offset, size); }
};
struct Names {
    std::vector<std::pair<std::string, Attributes>> names;
};
struct Extended {
    Bytes data;
};
/// A packet of a type that no request is answered with.
struct Unknown {};

}  // namespace reply

using Reply = std::variant<reply::Unknown, reply::Version, reply::Status, reply::Handle, reply::Data,
                           reply::Names, Attributes, reply::Extended>;

struct ReplyPacket {
    /// The request that is answered; `Version` has none.
    std::optional<std::uint32_t> id;
    Reply reply;
};

/// The size of the packet that follows these `LENGTH_SIZE` bytes; nothing if no reply may have that size.
std::optional<std::size_t> decode_reply_size(ByteView length);

/// Reads a packet without its length; nothing if it ends before its fields do.
std::optional<ReplyPacket> decode_reply(Bytes packet);

inline constexpr std::string_view LIMITS_EXTENSION = "limits@openssh.com";
inline constexpr std::string_view POSIX_RENAME_EXTENSION = "posix-rename@openssh.com";

/// The answer to `LIMITS_EXTENSION`. Zero stands for no limit.
struct ServerLimits {
    std::uint64_t packet_length = 0;
    std::uint64_t read_length = 0;
    std::uint64_t write_length = 0;
    std::uint64_t open_handles = 0;
};

std::optional<ServerLimits> decode_limits(ByteView data);

}  // namespace brisvane::ssh::sftp
