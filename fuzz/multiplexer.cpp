// Whatever a server says once the keys are agreed, and whatever the user does meanwhile, the connection keeps
// to the windows and the limits, closes each channel once, wakes everyone who waits when it ends, and shows
// nothing of the server's unsanitised.
//
// The input is a list of steps, each a byte and its arguments. By the byte's lowest two bits: 0 is a message
// (its type as a byte, its length in 32 bits, its body), 1 one of the user's actions (the rest of the byte
// picks it), 2 a burst of data (the channel in 32 bits, a byte that sends it as the error stream when odd,
// the size in 32 bits and how many times as a byte, up to 63), 3 whether the server reads (the third bit).

#include <algorithm>
#include <deque>
#include <map>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
// Defined only under AddressSanitizer, whose runtime supplies the count. In other builds
// heap_bytes() is 0 and the memory check in Session::run() cannot fail.
#define BRISVANE_COUNTS_HEAP 1
#endif
#endif

#include "brisvane/base/async/runtime.hpp"
#include "brisvane/base/async/strand.hpp"
#include "brisvane/base/scope_exit.hpp"
#include "brisvane/ssh/channel.hpp"
#include "brisvane/ssh/connection.hpp"
#include "brisvane/ssh/remote_listener.hpp"
#include "brisvane/ssh/shell.hpp"
#include "connection/multiplexer.hpp"
#include "stand_in.hpp"
#include "user_actions.hpp"

namespace brisvane::ssh {
namespace {

// Caps a size that the input gives in 32 bits. A burst is at most 63 messages of 64 KiB, just
// under 4 MiB.
constexpr std::size_t MAX_BURST_BYTES = 64U << 10;
/// How long the user's tasks may take to learn of the end.
constexpr unsigned MAX_ENDING_SETTLES = 16;
/// Enough to overrun a window.
constexpr unsigned MAX_BURST_MESSAGES = 64;
constexpr std::size_t MAX_WRITE_BYTES = 256U << 10;
// Compared with holdings(), which also counts opens still under way. Channels that a listener
// accepts are bounded in keep() instead.
constexpr std::size_t MAX_USER_CHANNELS = 16;
constexpr std::size_t MAX_LISTENERS = 4;
/// What a channel may hold: its window, the overrun that some servers need, and what was read but not yet
/// given back.
constexpr std::uint64_t MAX_HELD_BYTES =
    CHANNEL_WINDOW_BYTES + 4ULL * MAX_CHANNEL_PACKET_BYTES + CHANNEL_WINDOW_BYTES / 8;

void check_shown(std::string_view text, bool lines, std::string_view what) {
    if (!stand_in::is_safe_to_show(text, lines)) fatal(std::string(what) + " is shown unsanitised");
}

/// The connection as the server sees it, from the messages in their order.
class ServerView {
public:
    // Events must be taken in the order they happened. The server's messages are fuzz input, so
    // malformed or pointless ones are passed over, while a client message that breaks a rule is
    // fatal.
    void take(const stand_in::Event& event) {
        ByteReader reader(event.body);
        if (event.from_server) {
            from_server(static_cast<MessageType>(event.type), reader);
        } else {
            from_client(static_cast<MessageType>(event.type), reader);
        }
    }

    /// Once the connection has ended the client may hold anything, and sends nothing.
    void check_held() const {
        for (const auto& [id, channel] : channels_) {
            // Channels that the client has closed are left out: the server may go on sending to
            // them, and the client no longer gives anything back.
            if (channel.open() && !channel.closed_by_client && channel.unanswered > MAX_HELD_BYTES)
                fatal("a channel holds more than its window");
        }
    }

    /// With every user gone, each channel that opened was closed, once.
    void check_all_closed() const {
        // Counts by server number and not by channel, because the server may give one number to
        // several: if 7 was confirmed twice, two closes for 7 are needed.
        for (const auto& [server_id, count] : confirmed_) {
            const auto closes = closes_.find(server_id);
            if (closes == closes_.end() || closes->second != count) fatal("a channel was never closed");
        }
    }

    [[nodiscard]] std::size_t open_channels() const {
        return static_cast<std::size_t>(
            std::ranges::count_if(channels_, [](const auto& entry) { return entry.second.open(); }));
    }

private:
    // A channel has no server_id until its opening is confirmed, and is gone once the server
    // refuses or closes it. The client's own close is kept apart, so open() can still be true
    // after it.
    struct Channel {
        std::optional<std::uint32_t> server_id;
        // What the client may still send. At 64 bits, repeated 32-bit adjustments add up without
        // wrapping.
        std::uint64_t window = 0;
        std::uint32_t max_packet = 0;
        /// What the server sent and the client has not given back.
        std::uint64_t unanswered = 0;
        bool gone = false;
        bool closed_by_client = false;
        [[nodiscard]] bool open() const { return server_id && !gone; }
    };
    // What the server granted for its side of a channel. For a channel that the server opens it is
    // stored until the client confirms, since the confirmation does not repeat it.
    struct Offer {
        std::uint64_t window;
        std::uint32_t max_packet;
    };

    void from_server(MessageType type, ByteReader& reader) {
        if (type == MessageType::ChannelOpen) {
            reader.string();
            const std::uint32_t server_id = reader.u32();
            const std::uint32_t window = reader.u32();
            const std::uint32_t max_packet = reader.u32();
            if (reader.ok()) offers_[server_id] = {window, max_packet};
            return;
        }
        // Relies on the message numbers being in order: the types in this range all begin with the
        // recipient's channel number, which the next line reads.
        if (type < MessageType::ChannelOpenConfirmation || type > MessageType::ChannelFailure) return;
        const auto found = channels_.find(reader.u32());
        // The server addresses a channel by the client's number, which is the key of channels_. A
        // number that the client never used is ignored.
        if (found == channels_.end() || found->second.gone || !reader.ok()) return;
        Channel& channel = found->second;
        switch (type) {
            case MessageType::ChannelOpenConfirmation: {
                const std::uint32_t server_id = reader.u32();
                const std::uint32_t window = reader.u32();
                const std::uint32_t max_packet = reader.u32();
                // A second confirmation changes nothing, or the channel would be counted twice in
                // confirmed_ and a close would seem to be missing.
                if (!reader.ok() || channel.server_id) return;
                confirm(channel, server_id, {window, max_packet});
                break;
            }
            case MessageType::ChannelOpenFailure:
                // Only a channel still waiting for its answer can be refused. A failure that comes
                // after the confirmation is ignored.
                if (!channel.server_id) channel.gone = true;
                break;
            case MessageType::ChannelWindowAdjust:
                if (channel.server_id) channel.window += reader.u32();
                break;
            case MessageType::ChannelData: channel.unanswered += reader.blob().size(); break;
            case MessageType::ChannelExtendedData:
                // Skips the code that tells the kind of extended data. Its bytes count against the
                // same window as ordinary data.
                reader.u32();
                channel.unanswered += reader.blob().size();
                break;
            case MessageType::ChannelClose:
                if (channel.server_id) channel.gone = true;
                break;
            default: break;
        }
    }

    void from_client(MessageType type, ByteReader& reader) {
        // Opening messages come before ChannelWindowAdjust in the numbering and so are left out. A
        // close is left out too, as its own case counts it.
        const bool about_a_channel =
            type >= MessageType::ChannelWindowAdjust && type != MessageType::ChannelClose;
        // Reads the number from a copy of the reader, so that the switch below still starts at the
        // beginning of the body.
        if (about_a_channel && type <= MessageType::ChannelFailure &&
            closed_by_client(ByteReader(reader).u32()))
            fatal("a message about a channel was sent after its close");
        switch (type) {
            case MessageType::ChannelOpen: {
                reader.string();
                const std::uint32_t id = reader.u32();
                // Entries are never erased from channels_, so a number may not come back even
                // after its channel has ended.
                if (!channels_.emplace(id, Channel{}).second) fatal("a channel number was used twice");
                break;
            }
            case MessageType::ChannelOpenConfirmation: {
                // A confirmation names the recipient's number first, which is the server's, and
                // then the sender's own.
                const std::uint32_t server_id = reader.u32();
                const std::uint32_t id = reader.u32();
                const auto offer = offers_.find(server_id);
                if (offer == offers_.end()) fatal("the client confirmed a channel that was not offered");
                if (!channels_.emplace(id, Channel{}).second) fatal("a channel number was used twice");
                confirm(channels_[id], server_id, offer->second);
                break;
            }
            case MessageType::ChannelData:
            case MessageType::ChannelExtendedData: {
                // Null when no channel or more than one fits the number. The limits are then not
                // checked, since the view cannot tell whose window the data uses.
                Channel* channel = only_channel(reader.u32());
                if (type == MessageType::ChannelExtendedData) reader.u32();
                const std::size_t size = reader.blob().size();
                if (channel == nullptr) break;
                // With a window of 10, a message of 10 bytes passes and leaves 0, and one more
                // byte is fatal.
                if (size > channel->max_packet || size > channel->window)
                    fatal("data was sent beyond the window or the packet size");
                channel->window -= size;
                break;
            }
            case MessageType::ChannelWindowAdjust: {
                const std::uint32_t server_id = reader.u32();
                const std::uint32_t more = reader.u32();
                // Where the server gave one number to several channels, it cannot tell whose window
                // widens, and so neither can this view: each of them may take it.
                for (auto& [id, channel] : channels_) {
                    // The subtraction stops at zero, since the count is unsigned: with 100
                    // unanswered, an adjustment of 300 leaves 0.
                    if (channel.server_id == server_id && !channel.closed_by_client)
                        channel.unanswered -= std::min<std::uint64_t>(more, channel.unanswered);
                }
                break;
            }
            case MessageType::ChannelClose: {
                const std::uint32_t server_id = reader.u32();
                // Counts first and compares after. A number confirmed once fails on its second
                // close (2 > 1), and one never confirmed fails on its first (1 > 0).
                if (++closes_[server_id] > confirmed_[server_id]) fatal("a channel was closed twice");
                // Where the server gave the number to several channels, any of them may be the one closed.
                for (auto& [id, channel] : channels_) {
                    if (channel.server_id == server_id) channel.closed_by_client = true;
                }
                break;
            }
            default: break;
        }
    }

    // Used for openings from either side, so that confirmed_ counts both kinds.
    void confirm(Channel& channel, std::uint32_t server_id, Offer offer) {
        channel.server_id = server_id;
        channel.window = offer.window;
        // A packet size of 0 is taken as 1, and a larger one than MAX_CHANNEL_PACKET_BYTES as that
        // limit, which the client must then keep to as well.
        channel.max_packet = std::clamp(offer.max_packet, 1U, MAX_CHANNEL_PACKET_BYTES);
        ++confirmed_[server_id];
    }

    /// Whether the client has closed every channel that the server knows by this number.
    [[nodiscard]] bool closed_by_client(std::uint32_t server_id) const {
        const auto closes = closes_.find(server_id);
        // at() finds its entry because counting a close also looks the number up in confirmed_.
        // With 7 confirmed twice and closed once, 1 >= 2 is false and messages may still follow.
        return closes != closes_.end() && closes->second >= confirmed_.at(server_id);
    }

    /// The open channel that the server knows by this number, unless the server gave it to several.
    Channel* only_channel(std::uint32_t server_id) {
        Channel* only = nullptr;
        for (auto& [id, channel] : channels_) {
            // Passing over closed channels makes a number clear again when the server reuses it
            // after the client's close.
            if (!channel.server_id || *channel.server_id != server_id || channel.closed_by_client) continue;
            if (only != nullptr) return nullptr;
            only = &channel;
        }
        return only;
    }

    // Keyed by the client's channel number. The three maps below are keyed by the server's.
    std::map<std::uint32_t, Channel> channels_;
    std::map<std::uint32_t, Offer> offers_;
    std::map<std::uint32_t, unsigned> confirmed_;
    std::map<std::uint32_t, unsigned> closes_;
};

/// A channel that the user holds, with what the user does on it.
struct UserChannel {
    // Each task holds a reference of its own to the channel. Members are destroyed in reverse
    // order, so the task handles go before this reference does.
    std::shared_ptr<SshChannel> channel;
    std::vector<TaskHandle<>> tasks;
};

struct UserShell {
    std::shared_ptr<ShellChannel> shell;
    // Runs watch(), which takes the shell's events until it exits or the connection ends.
    TaskHandle<> reader;
};

struct UserListener {
    std::shared_ptr<RemoteListener> listener;
    std::vector<TaskHandle<>> tasks;
};

// Plays the user of the connection. Most actions spawn a task and return at once, and the task
// makes progress when the session settles. The handles are kept beside the channel, shell or
// listener they work on, or in tasks_ while something is being opened, so erasing an entry also
// lets go of its tasks.
class User {
public:
    explicit User(SshConnection connection) : connection_(std::move(connection)) {}

    // The session passes 0 to 62 here, and the remainder folds them onto the actions. Arguments
    // are read even if there is nothing to act on, so how the input is divided into steps does not
    // depend on what is open.
    void act(unsigned action, ByteReader& in) {
        switch (static_cast<UserAction>(action % USER_ACTIONS)) {
            case UserAction::OpenForward: return start(open_forward());
            case UserAction::OpenSubsystem: return start(open_subsystem());
            case UserAction::OpenShell: return start(open_shell());
            case UserAction::Listen: return start(listen(in.u16()));
            case UserAction::CancelListener:
                if (auto* listener = pick(listeners_, in))
                    listener->tasks.push_back(spawn(cancel(listener->listener)));
                return;
            case UserAction::DropListener: return drop(listeners_, in);
            case UserAction::Write: return write(in);
            case UserAction::Read:
                if (auto* channel = pick(channels_, in))
                    channel->tasks.push_back(spawn(read_all(channel->channel)));
                return;
            case UserAction::EndInput:
                if (auto* channel = pick(channels_, in))
                    channel->tasks.push_back(spawn(end_input(channel->channel)));
                return;
            case UserAction::DropChannel: return drop(channels_, in);
            case UserAction::UseShell: return use_shell(in);
            case UserAction::DropShell: return drop(shells_, in);
            case UserAction::DropTask:
                // Lets go of the oldest handle, whether its task has finished or is still waiting
                // for the server.
                if (!tasks_.empty()) tasks_.pop_front();
                return;
            case UserAction::Disconnect: return start(connection_.disconnect());
            case UserAction::KeepAlive:
                connection_.multiplexer()->send_global_request("keepalive@openssh.com", {}, [](auto) {});
        }
    }

    /// Like closing the tab: every channel and listener goes, and what waits for them is cancelled.
    void drop_everything() {
        // An opening still under way lives in tasks_, so it has to go too, or it could add a
        // channel after the others were cleared.
        tasks_.clear();
        channels_.clear();
        shells_.clear();
        listeners_.clear();
    }

    // Finished tasks keep their handles in the lists, so it asks whether any is running and not
    // whether the lists are empty.
    [[nodiscard]] bool is_idle() const {
        const auto running = [](const auto& handles) {
            return std::ranges::any_of(handles, [](const TaskHandle<>& task) { return task.is_running(); });
        };
        return !running(tasks_) &&
               std::ranges::none_of(channels_, [&](auto& c) { return running(c.tasks); }) &&
               std::ranges::none_of(listeners_, [&](auto& l) { return running(l.tasks); }) &&
               std::ranges::none_of(shells_, [](auto& s) { return s.reader.is_running(); });
    }

    [[nodiscard]] std::size_t holdings() const { return channels_.size() + shells_.size() + opening_; }

private:
    template <class T>
    static T* pick(std::deque<T>& items, ByteReader& in) {
        // Read before the check for an empty list, so that the byte is used up either way. With 3
        // items, index 7 picks item 1.
        const std::uint8_t index = in.u8();
        return items.empty() ? nullptr : &items[index % items.size()];
    }

    template <class T>
    static void drop(std::deque<T>& items, ByteReader& in) {
        const std::uint8_t index = in.u8();
        if (!items.empty()) items.erase(items.begin() + index % items.size());
    }

    void start(Task<> task) { tasks_.push_back(spawn(std::move(task))); }

    // Accepted channels arrive here without the check on holdings(), hence the wider limit. One
    // channel too many is destroyed with the parameter.
    void keep(SshChannel channel) {
        if (channels_.size() < MAX_USER_CHANNELS * 2)
            channels_.push_back({std::make_shared<SshChannel>(std::move(channel)), {}});
    }

    Task<> open_forward() {
        if (holdings() >= MAX_USER_CHANNELS) co_return;
        // Counted before the wait, so that several openings in flight cannot pass the limit
        // together. The guard takes the count back on every way out, including when the coroutine
        // is destroyed while it waits.
        ++opening_;
        const ScopeExit opened_or_not([this] { --opening_; });
        auto opened =
            co_await open_direct_tcpip(connection_, "db.internal", 5432, {IpAddress::loopback_v4(), 40000});
        if (opened) co_return keep(std::move(*opened));
        check_shown(describe(opened.error()), false, "a refusal");
    }

    Task<> open_subsystem() {
        if (holdings() >= MAX_USER_CHANNELS) co_return;
        ++opening_;
        const ScopeExit opened_or_not([this] { --opening_; });
        // With a limit of an hour, an unanswered opening is still waiting when the server hangs
        // up, and the end of the connection has to wake it.
        auto opened = co_await open_subsystem_channel(connection_, "sftp", std::chrono::hours(1));
        if (opened) keep(std::move(*opened));
    }

    Task<> open_shell() {
        if (holdings() >= MAX_USER_CHANNELS) co_return;
        ++opening_;
        const ScopeExit opened_or_not([this] { --opening_; });
        auto opened = co_await open_shell_channel(connection_, "xterm-256color", 80, 24);
        if (!opened) co_return check_shown(describe(opened.error()), false, "an error");
        auto shell = std::make_shared<ShellChannel>(std::move(*opened));
        // The task gets its own reference to the shell, independent of the entry in shells_.
        shells_.push_back({shell, spawn(watch(shell))});
    }

    // Takes the pointer by value, so the coroutine's frame keeps the shell and does not depend on
    // an element of a deque that may be erased.
    static Task<> watch(std::shared_ptr<ShellChannel> shell) {
        for (;;) {
            const ShellEvent event = co_await shell->next_event();
            if (const auto* exit = std::get_if<ShellExit>(&event)) {
                if (exit->signal) check_shown(*exit->signal, false, "a signal's name");
                co_return;
            }
            if (const auto* reason = std::get_if<DisconnectReason>(&event))
                co_return check_shown(describe(*reason), false, "the reason for the end");
            // The two other kinds of event have returned above, so std::get finds output here.
            if (std::get<ShellOutput>(event).data.empty()) fatal("the shell gave empty output");
        }
    }

    void use_shell(ByteReader& in) {
        UserShell* shell = pick(shells_, in);
        const std::uint8_t what = in.u8();
        if (shell == nullptr) return;
        // One byte both picks the action and sets its size: 6 sends 6 KiB, 7 resizes to 7 by 24,
        // and 8 sends the end of input.
        switch (what % 3) {
            case 0: return shell->shell->send(Bytes(std::size_t{what} << 10, 'k'));
            case 1: return shell->shell->resize(what, 24);
            default: return shell->shell->send_eof();
        }
    }

    Task<> listen(std::uint16_t port) {
        if (listeners_.size() >= MAX_LISTENERS) co_return;
        auto listener = co_await request_tcpip_forward(connection_, "127.0.0.1", port);
        if (!listener) co_return check_shown(describe(listener.error()), false, "an error");
        auto shared = std::make_shared<RemoteListener>(std::move(*listener));
        listeners_.push_back({shared, {}});
        // Accepts from the start, so that channels which the server opens for this forward are
        // taken up without another action.
        listeners_.back().tasks.push_back(spawn(accept_all(shared)));
    }

    // Ends when accept() gives no channel. It shares ownership of the listener with the entry in
    // listeners_.
    Task<> accept_all(std::shared_ptr<RemoteListener> listener) {
        while (auto channel = co_await listener->accept()) keep(std::move(*channel));
    }

    static Task<> cancel(std::shared_ptr<RemoteListener> listener) {
        co_await listener->cancel_tcpip_forward();
    }

    void write(ByteReader& in) {
        UserChannel* channel = pick(channels_, in);
        // Bounds the buffer, as the input could otherwise ask for almost 4 GiB.
        const std::size_t size = std::min<std::size_t>(in.u32(), MAX_WRITE_BYTES);
        if (channel != nullptr) channel->tasks.push_back(spawn(write_all(channel->channel, size)));
    }

    static Task<> write_all(std::shared_ptr<SshChannel> channel, std::size_t size) {
        // Lives in the coroutine's frame, so the bytes last as long as the write waits for the
        // window to widen.
        const Bytes data(size, 'w');
        // A write may fail at any time because the server can close the channel, so the result
        // says nothing about the client's correctness.
        std::ignore = co_await channel->write_all(data);
    }

    static Task<> read_all(std::shared_ptr<SshChannel> channel) {
        Bytes buffer(64U << 10);
        for (;;) {
            const auto count = co_await channel->read_some(buffer);
            // Stops at an error or at the end of input, which is a read of 0 bytes.
            if (!count || *count == 0) co_return;
        }
    }

    static Task<> end_input(std::shared_ptr<SshChannel> channel) {
        std::ignore = co_await channel->shutdown_write();
    }

    // Declared first and so destroyed last, because the opening tasks hold a reference to it.
    SshConnection connection_;
    std::deque<TaskHandle<>> tasks_;
    std::deque<UserChannel> channels_;
    std::deque<UserShell> shells_;
    std::deque<UserListener> listeners_;
    std::size_t opening_ = 0;
};

std::size_t heap_bytes() {
#ifdef BRISVANE_COUNTS_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    return 0;
#endif
}

class Session {
public:
    Session()
        : multiplexer_(std::make_shared<Multiplexer>(server_.client_transport(),
                                                     make_offer(false, false, {"ssh-ed25519"}),
                                                     *PublicKey::from_blob(stand_in::Server::host_key_blob()),
                                                     Multiplexer::Keepalive{Duration::zero(), 0})),
          user_(std::make_unique<User>(SshConnection(multiplexer_))) {}

    Task<> run(ByteView input) {
        // Taken once the session exists, so the limit below applies to growth during the steps.
        const std::size_t heap_at_start = heap_bytes();
        ByteReader in(input);
        while (!in.rest().empty()) {
            const std::uint8_t step = in.u8();
            switch (step & 3) {
                case 0: {
                    const std::uint8_t type = in.u8();
                    const std::uint32_t size = in.u32();
                    // The announced size is cut to what is left: 1000 with 10 bytes remaining
                    // sends 10.
                    server_.say(type, in.bytes(std::min<std::size_t>(size, in.rest().size())));
                    break;
                }
                case 1:
                    // The highest action number is kept for dropping everything: a step of 253 has
                    // the low bits 01, and 253 >> 2 is 63.
                    if (step >> 2 == 63) {
                        user_->drop_everything();
                        co_await settle();
                        // Settling first lets the closes reach the view. Once the connection has
                        // ended the client sends none, so there is nothing to compare.
                        if (!multiplexer_->end_reason()) view_.check_all_closed();
                    } else {
                        user_->act(step >> 2, in);
                    }
                    break;
                case 2: burst(in); break;
                // A step of 3 lets the server read, and a step of 7 stops it.
                default: server_.set_reading((step & 4) == 0);
            }
            co_await settle();
            // Comes after settle(), so that window adjustments already sent count as given back.
            if (!multiplexer_->end_reason()) view_.check_held();
            // 32 MiB, and 3 MiB for each open channel and one more: with two channels open, 41
            // MiB.
            const std::size_t allowed = (32U << 20) + (view_.open_channels() + 1) * (3U << 20);
            if (heap_bytes() > heap_at_start + allowed) fatal("the connection holds more memory than it may");
        }

        // Everyone who waits learns of the end.
        server_.hang_up();
        for (unsigned turn = 0;
             turn < MAX_ENDING_SETTLES && !(multiplexer_->end_reason() && user_->is_idle()); ++turn)
            co_await settle();
        // Must come before the next line, which dereferences the reason.
        if (!multiplexer_->end_reason()) fatal("the connection outlived its stream");
        check_shown(describe(*multiplexer_->end_reason()), false, "the reason for the end");
        // These names come from the server's own opening requests.
        for (const std::string& type : multiplexer_->refused_channel_types())
            check_shown(type, false, "a channel type");
        // Must be checked before the user is destroyed, as dropping the handles would hide a task
        // that nobody woke.
        if (!user_->is_idle()) fatal("a waiting task was never woken");
        user_.reset();
        // Whatever the dropped user sets off runs while the server and the view still exist, and
        // its messages are checked as well.
        co_await settle();
    }

private:
    void burst(ByteReader& in) {
        const std::uint32_t channel = in.u32();
        const bool error_stream = (in.u8() & 1) != 0;
        const Bytes data(std::min<std::size_t>(in.u32(), MAX_BURST_BYTES), 'd');
        // At most 63: a byte of 200 gives 200 % 64 = 8 messages.
        const unsigned count = in.u8() % MAX_BURST_MESSAGES;
        // In SSH, extended data carries a code before its bytes, and 1 stands for the error
        // stream.
        const SecretBytes body = error_stream ? fields(channel, 1, data) : fields(channel, data);
        const auto type = error_stream ? MessageType::ChannelExtendedData : MessageType::ChannelData;
        // Nothing settles between the messages, so a whole burst can arrive before the client has
        // widened the window.
        for (unsigned sent = 0; sent < count; ++sent) server_.say(std::to_underlying(type), body);
    }

    // The view learns of messages only here, so each check must follow a call to this.
    Task<> settle() {
        co_await server_.settle();
        for (const stand_in::Event& event : server_.take_events()) view_.take(event);
    }

    stand_in::Server server_;
    std::shared_ptr<Multiplexer> multiplexer_;
    std::unique_ptr<User> user_;
    ServerView view_;
};

Task<> fuzz(ByteView input) {
    // A new session for each input, so that channel numbers and counts start afresh.
    Session session;
    co_await session.run(input);
}

}  // namespace
}  // namespace brisvane::ssh

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Started once and shared by all inputs. block_on() returns when the session's run is over, so
    // the input bytes outlast their use.
    static const auto runtime = brisvane::Runtime::start().value();
    runtime->block_on(brisvane::ssh::fuzz({data, size}));
    return 0;
}
