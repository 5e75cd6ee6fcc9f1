#pragma once

#include "event_prompter.hpp"
#include "forwards.hpp"
#include "logs.hpp"
#include "screen_feeder.hpp"
#include "transfers.hpp"
#include "transport.hpp"

namespace brisvane::session {

/// The task's ends of what a `SessionHandle` holds.
struct SessionContext {
    Receiver<SessionCommand> commands;
    Outbox outbox;
    std::shared_ptr<SessionShared> terminal;
    std::shared_ptr<ForwardList> forwards;
    std::shared_ptr<TransferList> transfers;
    /// Where the terminal takes in the output: best another strand than the session's.
    Strand screen;
};

/// One session from connecting to its `Ended` event, on one strand, with its terminal fed on another.
class SessionTask {
public:
    SessionTask(SessionSpec spec, SessionContext context);

    Task<> run();

private:
    /// A phase goes on until this says why the session ends.
    using Step = Result<void, SessionEnd>;
    using Opened = Result<std::unique_ptr<Transport>, SessionEnd>;

    Task<Step> connect_and_serve();
    Task<Step> connect();
    Task<Opened> open(SshConnector connector);
    Task<Opened> open(TelnetConnector connector);
    Task<Step> log_in(SshConnector connector);
    void show_banner();
    Task<> announce_connection();
    void answer_queries(Bytes reply);
    Task<> close();

    Task<Step> obey(std::optional<SessionCommand> command);
    Task<> paste(std::string text);
    void answer_paste(command::PasteAnswer answer);
    Task<> resize(command::Resize resize);
    Task<> start_requested_files();

    [[nodiscard]] term::GridSize size() const { return terminal_->lock()->size(); }
    [[nodiscard]] bool is_ssh() const { return std::holds_alternative<SshConnector>(spec_.connector); }
    /// A forward added while connecting is listed like those of the profile; once connected, only SSH takes
    /// one.
    [[nodiscard]] bool takes_forwards() const { return is_ssh() || !transport_; }

    SessionSpec spec_;
    Receiver<SessionCommand> commands_;
    Outbox outbox_;
    std::shared_ptr<SessionShared> terminal_;
    ScreenFeeder screen_;
    EventPrompter prompter_;
    SessionLogs logs_;
    SessionForwards forwards_;
    SessionTransfers transfers_;

    /// Set from the login on; for Telnet it is the gateway's.
    std::optional<ssh::SshConnection> connection_;
    /// Null while connecting.
    std::unique_ptr<Transport> transport_;

    /// Asked for, and not started yet.
    std::optional<LogRequest> wanted_log_;
    std::optional<RecordingRequest> wanted_recording_;

    struct PendingPaste {
        std::uint64_t id;
        Bytes bytes;
    };
    std::optional<PendingPaste> pending_paste_;
    std::uint64_t next_paste_id_ = 0;
    std::size_t unsent_reply_bytes_ = 0;
};

}  // namespace brisvane::session
