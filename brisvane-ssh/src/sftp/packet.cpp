/*
 * Encodes the requests of an SFTP client and decodes the replies of a server. A request is
 * appended with a zero length, which is filled in once the body is written. A reply is decoded in
 * two steps: first its length is checked, then the packet is read according to its type. The field
 * readers do not report errors themselves; the decoding functions ask the ByteReader once at the
 * end whether all reads succeeded, and discard the result if not.
 */
#include "sftp/packet.hpp"

#include <utility>

#include "brisvane/base/match.hpp"
#include "brisvane/base/wire.hpp"

namespace brisvane::ssh::sftp {
namespace {

/// A type and an id.
constexpr std::size_t MIN_REPLY_SIZE = 5;

constexpr std::uint32_t NO_ATTRIBUTES = 0;
constexpr std::uint32_t HAS_SIZE = 0x1;
constexpr std::uint32_t HAS_OWNER = 0x2;
constexpr std::uint32_t HAS_MODE = 0x4;
constexpr std::uint32_t HAS_TIMES = 0x8;
constexpr std::uint32_t HAS_EXTENSIONS = 0x8000'0000;

// The fields come in this fixed order, each present only if its flag is set. A flagged field must
// be read even when its value is not used, or the next one would start at the wrong byte. Flags of
// 0x5 mean eight bytes of size followed by four of mode.
Attributes read_attributes(ByteReader& in) {
    Attributes attributes;
    const std::uint32_t flags = in.u32();
    if (flags & HAS_SIZE) attributes.size = in.u64();
    if (flags & HAS_OWNER) {
        const std::uint32_t user = in.u32();
        attributes.owner = Owner{user, in.u32()};
    }
    if (flags & HAS_MODE) attributes.mode = in.u32();
    if (flags & HAS_TIMES) {
        in.u32();  // the last access
        attributes.modified = in.u32();
    }
    if (flags & HAS_EXTENSIONS) {
        // The count comes from the server and may be far larger than the packet, so the loop also
        // ends at the first failed read.
        for (std::uint32_t left = in.u32(); left > 0 && in.ok(); --left) {
            in.blob();
            in.blob();
        }
    }
    return attributes;
}

reply::Version read_version(ByteReader& in) {
    reply::Version version{.version = in.u32()};
    while (!in.rest().empty()) {
        // Read in a statement of its own, because the order in which function arguments are
        // evaluated is not fixed, and the name comes first on the wire.
        const std::string_view name = in.string();
        version.extensions.emplace_back(name, in.string());
    }
    return version;
}

reply::Status read_status(ByteReader& in) {
    reply::Status status{.code = StatusCode{in.u32()}};
    // Some servers end the packet after the code, as earlier versions of the protocol do.
    if (!in.rest().empty()) status.message = in.string();
    return status;
}

reply::Names read_names(ByteReader& in) {
    reply::Names listing;
    // Nothing is reserved from this count, which the server chooses freely; a short packet ends
    // the loop through ok().
    for (std::uint32_t left = in.u32(); left > 0 && in.ok(); --left) {
        const std::string_view name = in.string();
        in.blob();  // the line that `ls -l` would show
        listing.names.emplace_back(name, read_attributes(in));
    }
    return listing;
}

reply::Data read_data(ByteReader& in, Bytes& packet) {
    const std::size_t size = in.blob().size();
    // The contents end where the unread rest begins. In a packet of 12 bytes with 3 of data and no
    // rest, 12 - 0 - 3 gives 9: one byte of type, four of id and four of length come before them.
    const std::size_t offset = packet.size() - in.rest().size() - size;
    // From here on `packet` is moved from, and decode_reply asks the reader for nothing but ok().
    return {std::move(packet), offset, size};
}

Reply read_body(PacketType type, ByteReader& in, Bytes& packet) {
    switch (type) {
        case PacketType::Version: return read_version(in);
        case PacketType::Status: return read_status(in);
        case PacketType::Handle: return reply::Handle{std::string(in.string())};
        case PacketType::Data: return read_data(in, packet);
        case PacketType::Name: return read_names(in);
        case PacketType::Attrs: return read_attributes(in);
        case PacketType::ExtendedReply: return reply::Extended{to_bytes(in.rest())};
        default: return reply::Unknown{};
    }
}

}  // namespace

void encode_request(Bytes& out, std::uint32_t id, const Request& request) {
    ByteWriter writer(out);
    // `out` may already hold other packets, so the length is measured and written relative to this
    // place.
    const std::size_t start = out.size();
    const auto begin = [&](PacketType type) { return writer.u32(0).u8(std::to_underlying(type)); };
    match(
        request, [&](const request::Init&) { begin(PacketType::Init).u32(PROTOCOL_VERSION); },
        [&](const request::Open& open) {
            begin(PacketType::Open).u32(id).string(open.path).u32(std::to_underlying(open.mode));
            writer.u32(NO_ATTRIBUTES);
        },
        [&](const request::Read& read) {
            begin(PacketType::Read).u32(id).string(read.handle).u64(read.offset).u32(read.length);
        },
        [&](const request::Write& write) {
            begin(PacketType::Write).u32(id).string(write.handle).u64(write.offset).blob(write.data);
        },
        [&](const request::MakeDir& make) {
            begin(PacketType::MakeDir).u32(id).string(make.path).u32(NO_ATTRIBUTES);
        },
        [&](const request::SetMode& set) {
            begin(PacketType::FSetStat).u32(id).string(set.handle).u32(HAS_MODE).u32(set.mode);
        },
        [&](const request::Rename& rename) {
            if (rename.replacing) {
                begin(PacketType::Extended).u32(id).string(POSIX_RENAME_EXTENSION);
            } else {
                begin(PacketType::Rename).u32(id);
            }
            // Both kinds of rename end with the same two strings; only what precedes them differs.
            writer.string(rename.from).string(rename.to);
        },
        [&](const request::Simple& simple) { begin(simple.type).u32(id).string(simple.argument); });

    std::size_t length = out.size() - start - LENGTH_SIZE;
    // Writes the length in big-endian order, from its last byte to its first: 300 is 0x12C, so 2C
    // goes to the fourth byte, 01 to the third, and zeros to the first two.
    for (std::size_t place = LENGTH_SIZE; place > 0; --place, length >>= 8) {
        out[start + place - 1] = static_cast<std::uint8_t>(length);
    }
}

std::optional<std::size_t> decode_reply_size(ByteView length) {
    const std::size_t size = ByteReader(length).u32();
    // Both bounds are themselves allowed. The lower one suits `Version` as well, whose type and
    // version number also take five bytes.
    if (size < MIN_REPLY_SIZE || size > MAX_REPLY_SIZE) return std::nullopt;
    return size;
}

// Takes the packet by value, so that a data reply can keep it. Bytes left over after the known
// fields are not an error.
std::optional<ReplyPacket> decode_reply(Bytes packet) {
    ByteReader in(packet);
    const PacketType type{in.u8()};
    ReplyPacket decoded;
    // In a `Version` packet the version number stands where other replies have the id, so it is
    // left for read_version.
    if (type != PacketType::Version) decoded.id = in.u32();
    decoded.reply = read_body(type, in, packet);
    if (!in.ok()) return std::nullopt;
    return decoded;
}

std::optional<ServerLimits> decode_limits(ByteView data) {
    ByteReader in(data);
    // Braces evaluate their items from left to right, so the reads follow the order of the fields;
    // parentheses would not promise that.
    const ServerLimits limits{in.u64(), in.u64(), in.u64(), in.u64()};
    if (!in.ok()) return std::nullopt;
    return limits;
}

}  // namespace brisvane::ssh::sftp
