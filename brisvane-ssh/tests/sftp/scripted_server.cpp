/*
 * Plays an SFTP server over a map from path to node. `serve` runs a reader and a writer side by
 * side: the reader decodes and logs each request and offers it to the script, and what the script
 * declines goes to `answer`. Replies are appended to one outbox, which wakes the writer. A handle
 * is simply the path it was opened with, so requests by path and by handle are looked up in the
 * same way.
 */
#include "sftp/scripted_server.hpp"

#include <algorithm>
#include <ctime>

#include "brisvane/base/async/race.hpp"
#include "brisvane/base/wire.hpp"

namespace brisvane::ssh::sftp {
namespace {

// The fields are read in the order in which they lie in the packet, so the order of these steps
// matters. For Init, the number kept as `id` is the client's protocol version.
ScriptedSftpServer::Asked decode_request(ByteView packet) {
    ByteReader in(packet);
    ScriptedSftpServer::Asked asked{.type = PacketType{in.u8()}, .id = in.u32()};
    if (asked.type == PacketType::Extended) {
        asked.extension = in.string();
        if (asked.extension == POSIX_RENAME_EXTENSION) asked.path = in.string();
    } else if (asked.type != PacketType::Init) {
        // For requests on a handle this string is the handle, which `open` made from the path.
        asked.path = in.string();
    }
    if (asked.type == PacketType::Rename || asked.extension == POSIX_RENAME_EXTENSION) asked.to = in.string();
    // Flag 0x4 says that a mode follows and nothing else. Other attributes would stay unread and
    // trip the check at the end.
    if (asked.type == PacketType::FSetStat && in.u32() == 0x4) asked.number = in.u32();
    if (asked.type == PacketType::Read || asked.type == PacketType::Write) asked.offset = in.u64();
    if (asked.type == PacketType::Read || asked.type == PacketType::Open) asked.number = in.u32();
    if (asked.type == PacketType::Write) asked.data = in.string();
    // Both requests end with attributes. The client is expected to send an empty set, which is
    // just the flags.
    if (asked.type == PacketType::Open || asked.type == PacketType::MakeDir) in.u32();
    if (!in.finished()) fatal("the client sent a malformed request");
    return asked;
}

void write_attributes(Bytes& out, const ScriptedSftpServer::Node& node) {
    // 0xF announces size, owner, mode and times. The time goes out twice, as the last access and
    // the last change.
    ByteWriter(out)
        .u32(0xF)
        .u64(node.content.size())
        .u32(node.owner.user)
        .u32(node.owner.group)
        .u32(node.mode)
        .u32(node.modified)
        .u32(node.modified);
}

}  // namespace

// The folder should be in `nodes` already, or it comes into being with the mode of a file. Adding
// a name again lists it twice but replaces its node. Paths are not normalised: ".." in "/r" gets
// the key "/r/..".
void ScriptedSftpServer::add(const std::string& folder, const std::string& name, Node node) {
    nodes[folder].names.push_back(name);
    nodes[folder + "/" + name] = std::move(node);
}

std::size_t ScriptedSftpServer::count(PacketType type) const {
    return static_cast<std::size_t>(std::ranges::count(log, type, &Asked::type));
}

// The state of one session is reset, while `nodes`, `script` and `limits` carry over. The log
// stays readable until the next session starts.
Task<> ScriptedSftpServer::serve(std::unique_ptr<ByteStream> stream) {
    log.clear();
    held.clear();
    outbox_.clear();
    open_handles = 0;
    cut_ = false;
    serving_ = true;
    // The writer loops until a write fails, so it is usually the reader's end that finishes the
    // session.
    co_await race(read_requests(*stream), write_replies(*stream));
    serving_ = false;
}

Task<> ScriptedSftpServer::read_requests(ByteStream& stream) {
    Bytes length(LENGTH_SIZE);
    while (!cut_ && co_await stream.read_exact(length)) {
        Bytes packet(ByteReader(length).u32());
        if (!co_await stream.read_exact(packet)) co_return;
        // The request is logged before the script sees it, so a script can tell its number from
        // the size of the log. It works on a copy, which later growth of the log cannot move.
        const Asked asked = log.emplace_back(decode_request(packet));
        if (!script || !script(asked)) answer(asked);
    }
}

Task<> ScriptedSftpServer::write_replies(ByteStream& stream) {
    for (;;) {
        while (outbox_.empty()) co_await queued_.wait();
        // Taking the whole outbox leaves an empty one for replies that are queued while this write
        // is waiting.
        const Bytes sending = std::exchange(outbox_, {});
        if (!co_await stream.write_all(sending)) co_return;
    }
}

bool ScriptedSftpServer::answer(const Asked& asked) {
    Bytes body;
    switch (asked.type) {
        case PacketType::Init: return greet();
        case PacketType::Rename: return rename(asked, false);
        case PacketType::Extended:
            if (asked.extension == POSIX_RENAME_EXTENSION) return rename(asked, true);
            // Any other extension is taken for the limits request, and `limits` must be set.
            // `greet` offers version 1 of it only then. The reply is four 64-bit numbers, 32
            // bytes.
            ByteWriter(body)
                .u64(0)
                .u64(limits->read_length)
                .u64(limits->write_length)
                .u64(limits->open_handles);
            return send(PacketType::ExtendedReply, asked.id, body);
        case PacketType::RealPath: return send_names(asked, {"/r"});
        case PacketType::Open:
        case PacketType::OpenDir: return open(asked);
        case PacketType::Close: --open_handles; return send_status(asked, StatusCode::Ok);
        case PacketType::MakeDir:
            // This succeeds even if the path exists, and then replaces its node. The new folder is
            // not added to its parent's `names`.
            nodes[asked.path] = {FOLDER_MODE};
            return send_status(asked, StatusCode::Ok);
        default: {
            // After a rename, a handle with the old path finds nothing here.
            const auto node = nodes.find(asked.path);
            return node == nodes.end() ? send_status(asked, StatusCode::NoSuchFile)
                                       : use(asked, node->second);
        }
    }
}

bool ScriptedSftpServer::greet() {
    Bytes extensions;
    ByteWriter(extensions).string(LIMITS_EXTENSION).string(limits ? "1" : "2");
    if (posix_rename) ByteWriter(extensions).string(POSIX_RENAME_EXTENSION).string("1");
    // A Version packet carries the version where others carry the request's id, so `send` fits
    // both.
    return send(PacketType::Version, PROTOCOL_VERSION, extensions);
}

bool ScriptedSftpServer::open(const Asked& asked) {
    const OpenMode mode = asked.type == PacketType::Open ? OpenMode{asked.number} : OpenMode::Read;
    const bool exists = nodes.contains(asked.path);
    if (mode == OpenMode::Read && !exists) return send_status(asked, StatusCode::NoSuchFile);
    if (mode == OpenMode::CreateNew && exists) return send_status(asked, StatusCode::Failure);
    // A file that is truncated keeps its mode.
    if (mode != OpenMode::Read) {
        // A missing file is created with the default mode and owner; an existing one keeps its
        // own.
        Node& node = nodes[asked.path];
        node.content.clear();
        node.modified = static_cast<std::uint32_t>(std::time(nullptr));
    }
    // A newly opened folder is listed from the start again.
    listed_.erase(asked.path);
    ++open_handles;
    Bytes body;
    ByteWriter(body).string(asked.path);
    return send(PacketType::Handle, asked.id, body);
}

bool ScriptedSftpServer::rename(const Asked& asked, bool replacing) {
    const auto from = nodes.find(asked.path);
    if (from == nodes.end()) return send_status(asked, StatusCode::NoSuchFile);
    if (!replacing && nodes.contains(asked.to)) return send_status(asked, StatusCode::Failure);
    // The node is moved out before its entry is erased. Only this entry moves: nodes below a
    // folder and the lists of names stay as they are.
    Node moved = std::move(from->second);
    nodes.erase(from);
    nodes[asked.to] = std::move(moved);
    return send_status(asked, StatusCode::Ok);
}

bool ScriptedSftpServer::use(const Asked& asked, Node& node) {
    Bytes body;
    switch (asked.type) {
        case PacketType::Lstat:
        case PacketType::FStat: write_attributes(body, node); return send(PacketType::Attrs, asked.id, body);
        case PacketType::ReadDir:
            // The first ReadDir after an open returns the whole list, the second one the end. Two
            // handles for one path share this mark.
            if (!listed_.insert(asked.path).second) return send_status(asked, StatusCode::Eof);
            return send_names(asked, node.names);
        case PacketType::Read:
            if (asked.offset >= node.content.size()) return send_status(asked, StatusCode::Eof);
            return send_data(asked, std::string_view(node.content).substr(asked.offset, asked.number));
        case PacketType::Write:
            // Writes may arrive in any order. One of 5 bytes at offset 32768 of an empty file
            // makes it 32773 long, with zeros in the gap.
            node.content.resize(std::max(node.content.size(), asked.offset + asked.data.size()));
            node.content.replace(asked.offset, asked.data.size(), asked.data);
            return send_status(asked, StatusCode::Ok);
        case PacketType::FSetStat:
            // The bits for the kind of file stay: 0100644 set to 0600 becomes 0100600.
            node.mode = (node.mode & ~07777U) | asked.number;
            return send_status(asked, StatusCode::Ok);
        case PacketType::Remove: nodes.erase(asked.path); return send_status(asked, StatusCode::Ok);
        default: return send_status(asked, StatusCode::Unsupported);
    }
}

bool ScriptedSftpServer::hold(const Asked& asked) {
    held.push_back(asked);
    return true;
}

bool ScriptedSftpServer::release() {
    // Held requests skip the script, which could otherwise hold them again.
    for (; !held.empty(); held.pop_back()) answer(held.back());
    return true;
}

bool ScriptedSftpServer::cut() {
    // The reader looks at this before its next request, so the session ends once the current
    // script call returns.
    cut_ = true;
    return true;
}

bool ScriptedSftpServer::send(PacketType type, std::uint32_t id, ByteView body) {
    // The length counts the type byte and the 4-byte id besides the body, but not itself.
    ByteWriter(outbox_).u32(static_cast<std::uint32_t>(5 + body.size())).u8(std::to_underlying(type)).u32(id);
    return send_raw(body);
}

// Nothing is put around these bytes, so a script can also send what is no packet at all.
bool ScriptedSftpServer::send_raw(ByteView bytes) {
    append(outbox_, bytes);
    queued_.wake_all();
    return true;
}

bool ScriptedSftpServer::send_status(const Asked& asked, StatusCode code, std::string_view message) {
    Bytes body;
    ByteWriter(body).u32(std::to_underlying(code)).string(message).string("en");
    return send(PacketType::Status, asked.id, body);
}

bool ScriptedSftpServer::send_data(const Asked& asked, std::string_view data) {
    Bytes body;
    ByteWriter(body).string(data);
    return send(PacketType::Data, asked.id, body);
}

bool ScriptedSftpServer::send_names(const Asked& asked, const std::vector<std::string>& names) {
    Bytes body;
    ByteWriter(body).u32(static_cast<std::uint32_t>(names.size()));
    for (const std::string& name : names) {
        ByteWriter(body).string(name).string("");
        const auto node = nodes.find(asked.path + "/" + name);
        // A listed name without a node looks like an empty regular file.
        write_attributes(body, node == nodes.end() ? Node{} : node->second);
    }
    return send(PacketType::Name, asked.id, body);
}

}  // namespace brisvane::ssh::sftp
