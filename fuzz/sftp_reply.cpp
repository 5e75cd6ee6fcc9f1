// Whatever an SFTP server sends, decoding stays within the packet, and a name in it is either refused or
// leads to a direct child of the target folder.

#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"
#include "brisvane/base/wire.hpp"
#include "brisvane/ssh/sftp/names.hpp"
#include "sftp/packet.hpp"

namespace brisvane::ssh::sftp {
namespace {

void check_name(std::string_view name) {
    const std::string shown = escape_remote_name(name);
    if (!is_valid_utf8(shown) || contains_character(shown, is_control) || count_characters(shown) > 1025) {
        fatal("a name is not safe to show");
    }
    const Path folder = "target";
    // Normalising works on the text alone, without touching the disk. The name ../x would give
    // target/../x, which becomes x with an empty parent, and a/b would have the parent target/a;
    // both differ from target.
    if (check_local_name(name) &&
        (folder / path_from_utf8(name)).lexically_normal().parent_path() != folder) {
        fatal("an accepted name leaves its folder");
    }
}

void check_packet(ByteView packet) {
    const std::optional<ReplyPacket> decoded = decode_reply(to_bytes(packet));
    if (!decoded) return;
    if (const auto* data = std::get_if<reply::Data>(&decoded->reply)) {
        // The packet comes without its length field, so one type byte and a four-byte request
        // number precede the data string: 1 + 4 = 5.
        if (chars_of(data->bytes()) != ByteReader(packet.subspan(5)).string()) fatal("data is misplaced");
    } else if (const auto* listing = std::get_if<reply::Names>(&decoded->reply)) {
        // A name takes up bytes of the packet, so there cannot be more names than bytes.
        if (listing->names.size() > packet.size()) fatal("names come from nowhere");
        for (const auto& [name, attributes] : listing->names) check_name(name);
    } else if (const auto* extended = std::get_if<reply::Extended>(&decoded->reply)) {
        std::ignore = decode_limits(extended->data);
    }
}

void fuzz(ByteView input) {
    ByteReader in(input);
    while (const std::optional<std::size_t> size = decode_reply_size(in.bytes(LENGTH_SIZE))) {
        // A length beyond the input is cut to what remains, so that a truncated packet gets
        // decoded too: 100 with 7 bytes left gives 7.
        check_packet(in.bytes(std::min(*size, in.rest().size())));
    }
}

}  // namespace
}  // namespace brisvane::ssh::sftp

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brisvane::ssh::sftp::fuzz({data, size});
    return 0;
}
