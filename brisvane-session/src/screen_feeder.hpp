#pragma once

#include "brisvane/base/async/strand.hpp"
#include "outbox.hpp"

namespace brisvane::session {

/// Shows a session's output on its terminal from a strand of its own, so that a flood is read and decrypted
/// on one thread while the terminal takes in what came before it on another. The output is shown in the
/// order in which it came; the terminal's answers to the server's queries come back to be sent.
class ScreenFeeder {
public:
    ScreenFeeder(Strand strand, std::shared_ptr<SessionShared> terminal, Outbox outbox);

    /// Queues a copy of the output, and waits while the terminal is behind by more than a few pieces, so that
    /// a server that sends faster than the terminal can show is held back by the connection's window.
    Task<> show(ByteView output) const;
    /// The next answer to the server's queries.
    Task<std::optional<Bytes>> next_reply() { return replies_.receive(); }
    /// Waits until all that was queued is shown. Nothing more may be queued after it.
    Task<> finish();

private:
    Sender<Bytes> output_;
    /// Kept, so that the replies' channel stays open until the feeder is dropped.
    Sender<Bytes> reply_sender_;
    Receiver<Bytes> replies_;
    TaskHandle<> task_;
};

}  // namespace brisvane::session
