#include "session_task.hpp"

#include <algorithm>

#include "brisvane/base/async/race.hpp"
#include "brisvane/base/match.hpp"
#include "brisvane/base/utf8.hpp"
#include "brisvane/telnet/stream.hpp"

namespace brisvane::session {
namespace {

/// A server can send queries without reading the answers. Beyond this they are not answered.
constexpr std::size_t MAX_UNSENT_REPLY_BYTES = 1U << 20;

template <class T, class E>
Result<T, SessionEnd> or_end(Result<T, E> result) {
    return map_error(std::move(result), [](E error) { return SessionEnd{std::move(error)}; });
}

std::string paste_confirmation_text(ByteView encoded) {
    std::string text = lossy_utf8(chars_of(encoded));
    std::ranges::replace(text, '\r', '\n');
    return text;
}

}  // namespace

SessionTask::SessionTask(SessionSpec spec, SessionContext context)
    : spec_(std::move(spec)),
      commands_(std::move(context.commands)),
      outbox_(std::move(context.outbox)),
      terminal_(std::move(context.terminal)),
      screen_(context.screen, terminal_, outbox_),
      prompter_(outbox_),
      logs_(spec_.profile, spec_.host, outbox_),
      forwards_(std::move(context.forwards), outbox_),
      transfers_(std::move(context.transfers), outbox_),
      wanted_log_(spec_.log_on_connect),
      wanted_recording_(spec_.record_on_connect) {
    for (const ssh::ForwardSpec& forward : spec_.forwards) forwards_.add(forward);
}

Task<> SessionTask::run() {
    const SessionEnd reason = (co_await connect_and_serve()).error();
    // What came before the end is on the screen before the tab hears of it.
    co_await screen_.finish();
    co_await close();
    co_await outbox_.send(event::Ended{reason});
}

Task<SessionTask::Step> SessionTask::connect_and_serve() {
    BRISVANE_CO_TRY(co_await connect());
    show_banner();
    co_await announce_connection();
    for (;;) {
        // Commands come first, so that Ctrl+C gets through a flood. A person cannot send enough to starve it,
        // nor a server enough answers, which come from no more output than the terminal is behind by.
        auto next = co_await race(commands_.receive(), screen_.next_reply(), transport_->receive());
        if (auto* command = std::get_if<0>(&next)) {
            BRISVANE_CO_TRY(co_await obey(std::move(*command)));
        } else if (auto* reply = std::get_if<1>(&next)) {
            if (*reply) answer_queries(std::move(**reply));
        } else {
            const ByteView output = BRISVANE_CO_TRY(std::get<2>(next));
            co_await logs_.write_output(output);
            co_await screen_.show(output);
        }
    }
}

Task<SessionTask::Step> SessionTask::connect() {
    auto opening = spawn(match(spec_.connector, [this](const auto& connector) { return open(connector); }));
    for (;;) {
        auto next = co_await race(commands_.receive(), opening.join());
        if (auto* command = std::get_if<0>(&next)) {
            BRISVANE_CO_TRY(co_await obey(std::move(*command)));
        } else {
            transport_ = BRISVANE_CO_TRY(std::get<1>(std::move(next)).value());
            co_return {};
        }
    }
}

Task<SessionTask::Opened> SessionTask::open(SshConnector connector) {
    BRISVANE_CO_TRY(co_await log_in(std::move(connector)));
    co_return co_await open_shell(connection_.value(), spec_.terminal_type, size());
}

Task<SessionTask::Opened> SessionTask::open(TelnetConnector connector) {
    std::unique_ptr<ByteStream> stream;
    if (connector.gateway) {
        BRISVANE_CO_TRY(co_await log_in(std::move(*connector.gateway)));
        auto channel =
            or_end(co_await ssh::open_gateway_channel(connection_.value(), connector.host, connector.port));
        stream = std::make_unique<ssh::SshChannel>(BRISVANE_CO_TRY(std::move(channel)));
    } else if (co_await prompter_.confirm_unencrypted(connector.host, connector.port)) {
        stream = BRISVANE_CO_TRY(or_end(co_await telnet::connect_telnet(connector.host, connector.port)));
    } else {
        co_return fail(SessionEnd{SessionEnd::UnencryptedDeclined{}});
    }
    co_return open_telnet(std::move(stream), connection_, spec_.terminal_type, size());
}

Task<SessionTask::Step> SessionTask::log_in(SshConnector connector) {
    connection_ = BRISVANE_CO_TRY(or_end(
        co_await ssh::connect_ssh(std::move(connector.config), std::move(connector.known_hosts), prompter_)));
    co_return {};
}

/// What the server said at the login stays readable above the shell's first output, as a terminal shows
/// it. It is not the session's output, so logs and recordings leave it out.
void SessionTask::show_banner() {
    const std::string& banner = prompter_.banner();
    if (banner.empty()) return;
    // Sanitised, it holds no control but TAB and LF: nothing that the terminal could take as a command.
    std::string lines;
    for (const char c : banner) {
        if (c == '\n') lines += '\r';
        lines += c;
    }
    if (!banner.ends_with('\n')) lines += "\r\n";
    (void)terminal_->lock()->filter_output_bytes(bytes_of(lines));
}

Task<> SessionTask::announce_connection() {
    // The window may have changed while the server was answering.
    transport_->resize(size());
    co_await start_requested_files();
    event::Connected connected{.transport = TransportKind::Telnet};
    if (connection_)
        connected = {connection_->details(), is_ssh() ? TransportKind::Ssh : TransportKind::TelnetViaSsh};
    co_await outbox_.send(std::move(connected));
    if (is_ssh()) {
        forwards_.start(connection_.value());
        transfers_.start(connection_.value());
    }
}

void SessionTask::answer_queries(Bytes reply) {
    if (!transport_->is_backed_up()) unsent_reply_bytes_ = 0;
    if (reply.empty() || unsent_reply_bytes_ > MAX_UNSENT_REPLY_BYTES) return;
    unsent_reply_bytes_ += reply.size();
    transport_->send(std::move(reply));
}

Task<> SessionTask::close() {
    forwards_.shut_down();
    co_await transfers_.shut_down();
    // The files do not wait for a server that is slow to take the goodbye.
    const auto close_files = [this]() -> Task<> {
        co_await logs_.stop(LogKind::TextLog);
        co_await logs_.stop(LogKind::Recording);
    };
    auto closing_files = spawn(close_files());
    if (connection_) co_await connection_->disconnect();
    transport_.reset();
    co_await closing_files.join();
}

Task<SessionTask::Step> SessionTask::obey(std::optional<SessionCommand> command) {
    using namespace command;
    // Without a command the tab is gone, and nobody hears the reason.
    if (!command || std::holds_alternative<Disconnect>(*command))
        co_return fail(SessionEnd{SessionEnd::UserDisconnected{}});

    std::optional<Task<>> rest;
    match(
        *command,
        [&](Input& input) {
            if (!transport_) return;
            terminal_->lock()->scroll_to_bottom();
            transport_->send(std::move(input.bytes));
        },
        [&](Paste& text) { rest.emplace(paste(std::move(text.text))); },
        [&](PasteAnswer answer) { answer_paste(answer); },
        [&](Resize new_size) { rest.emplace(resize(new_size)); },
        [&](const ApplySettings& apply) {
            terminal_->lock()->apply_settings(apply.settings);
            outbox_.repaint();
        },
        [&](StartLog& start) { wanted_log_ = std::move(start.request); },
        [&](StartRecording& start) { wanted_recording_ = std::move(start.request); },
        [&](StopLog) {
            wanted_log_.reset();
            rest.emplace(logs_.stop(LogKind::TextLog));
        },
        [&](StopRecording) {
            wanted_recording_.reset();
            rest.emplace(logs_.stop(LogKind::Recording));
        },
        [&](AddForward& add) {
            if (takes_forwards()) forwards_.add(std::move(add.spec));
        },
        [&](RemoveForward remove) { forwards_.remove(remove.forward_id); },
        [&](StartTransfer& start) {
            // A Telnet session never gets a queue, so its request would wait until the session ends.
            if (is_ssh()) transfers_.enqueue(std::move(start.request));
        },
        [&](CancelTransfer cancel) { transfers_.cancel(cancel.transfer_id); },
        [&](AnswerOverwrite answer) {
            transfers_.answer_overwrite_question(answer.transfer_id, answer.answer);
        },
        [&](ClearFinishedTransfers) { transfers_.clear_finished(); },
        [&](ListRemoteFolder& list) { transfers_.list_remote_folder(std::move(list.path)); },
        [&](SendBreak) {
            if (transport_) transport_->send_break();
        },
        [](Disconnect) {});
    if (rest) co_await *rest;
    if (transport_) co_await start_requested_files();
    co_return {};
}

Task<> SessionTask::paste(std::string text) {
    if (!transport_) co_return;
    terminal_->lock()->scroll_to_bottom();
    const bool bracketed = terminal_->lock()->input_modes().bracketed_paste;
    term::EncodedPaste encoded = term::encode_paste(text, bracketed);
    if (encoded.bytes.empty()) co_return;
    if (!encoded.needs_confirmation) co_return transport_->send(std::move(encoded.bytes));
    const PendingPaste& pending = pending_paste_.emplace(next_paste_id_++, std::move(encoded.bytes));
    co_await outbox_.send(event::ConfirmPaste{pending.id, paste_confirmation_text(pending.bytes)});
}

void SessionTask::answer_paste(command::PasteAnswer answer) {
    if (!pending_paste_ || pending_paste_->id != answer.paste_id) return;
    if (answer.go_ahead) transport_->send(std::move(pending_paste_->bytes));
    pending_paste_.reset();
}

Task<> SessionTask::resize(command::Resize resize) {
    terminal_->lock()->resize_terminal(resize.size, resize.cell);
    outbox_.repaint();
    if (!transport_) co_return;
    co_await logs_.record_resize(size());
    transport_->resize(size());
}

Task<> SessionTask::start_requested_files() {
    if (auto log = std::exchange(wanted_log_, {})) co_await logs_.start_log(std::move(*log));
    if (auto recording = std::exchange(wanted_recording_, {}))
        co_await logs_.start_recording(std::move(*recording), size());
}

}  // namespace brisvane::session
