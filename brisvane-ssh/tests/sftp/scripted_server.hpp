#pragma once

#include <functional>
#include <map>
#include <set>

#include "brisvane/base/async/stream.hpp"
#include "brisvane/base/async/wait_list.hpp"
#include "sftp/packet.hpp"

namespace brisvane::ssh::sftp {

/// An SFTP server over files in memory, which behaves well until a test's script takes over a request.
class ScriptedSftpServer {
public:
    static constexpr std::uint32_t FILE_MODE = 0100644;
    static constexpr std::uint32_t FOLDER_MODE = 0040755;
    static constexpr std::uint32_t LINK_MODE = 0120777;
    static constexpr std::uint32_t FIFO_MODE = 0010600;

    /// Whom the files of the test's user belong to, new ones among them.
    static constexpr Owner USER = {1000, 1000};

    struct Node {
        std::uint32_t mode = FILE_MODE;
        std::string content = {};
        /// What a folder lists, in this order.
        std::vector<std::string> names = {};
        Owner owner = USER;
        /// Seconds since 1970.
        std::uint32_t modified = 0;
    };

    struct Asked {
        PacketType type{};
        std::uint32_t id = 0;
        /// The path, also of a handle.
        std::string path;
        std::uint64_t offset = 0;
        /// The length of a read, the flags of an open or the mode that is set.
        std::uint32_t number = 0;
        std::string data;
        /// The name of an extension, and the new name of a rename.
        std::string extension;
        std::string to;
    };

    std::map<std::string, Node> nodes = {{"/r", {FOLDER_MODE}}};
    /// Returns true if it has dealt with the request.
    std::function<bool(const Asked&)> script;
    std::optional<ServerLimits> limits;
    /// Whether the server offers to rename over a file in one step.
    bool posix_rename = true;
    std::vector<Asked> log;
    /// Requests that a script has put aside for `release`.
    std::vector<Asked> held;
    int open_handles = 0;

    /// Adds an entry, whatever its name, to a folder.
    void add(const std::string& folder, const std::string& name, Node node);
    [[nodiscard]] std::size_t count(PacketType type) const;

    /// Serves one session, until the client leaves or `cut` is called.
    Task<> serve(std::unique_ptr<ByteStream> stream);
    [[nodiscard]] bool is_serving() const { return serving_; }

    // For scripts. Each returns true, so that a script can end with it.
    bool answer(const Asked& asked);
    bool hold(const Asked& asked);
    /// Answers the held requests, the latest first.
    bool release();
    bool cut();
    bool send(PacketType type, std::uint32_t id, ByteView body = {});
    bool send_raw(ByteView bytes);
    bool send_status(const Asked& asked, StatusCode code, std::string_view message = "");
    bool send_data(const Asked& asked, std::string_view data);
    bool send_names(const Asked& asked, const std::vector<std::string>& names);

private:
    Task<> read_requests(ByteStream& stream);
    Task<> write_replies(ByteStream& stream);
    bool greet();
    bool open(const Asked& asked);
    bool rename(const Asked& asked, bool replacing);
    bool use(const Asked& asked, Node& node);

    Bytes outbox_;
    WaitList queued_;
    std::set<std::string> listed_;
    bool serving_ = false;
    bool cut_ = false;
};

}  // namespace brisvane::ssh::sftp
