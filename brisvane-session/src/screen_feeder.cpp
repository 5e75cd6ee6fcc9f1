#include "screen_feeder.hpp"

#include <algorithm>
#include <utility>

#include "brisvane/base/async/race.hpp"
#include "brisvane/base/match.hpp"
#include "inline_images.hpp"

namespace brisvane::session {
namespace {

/// Pieces of output that may wait for the terminal, and the most that one holds: a flood keeps the terminal
/// busy while the queue holds half a MiB at the most. A read of the connection is one piece, or more where a
/// server sends larger packets than the SSH ones of 32 KiB that are asked of it.
constexpr std::size_t MAX_QUEUED_PIECES = 16;
constexpr std::size_t MAX_PIECE_BYTES = 32 << 10;

/// Offers the events of a piece's effects to the window, which takes them once a frame. A server can set the
/// title or ring thousands of times in one write, so only the last title and the first bell of a piece are
/// offered. A title that finds the queue full waits in `unsent_title` until there is room, unless a newer one
/// takes its place, so that the window ends on the title that the server set last.
void offer_effects(std::vector<term::TerminalEffect>& effects, const Outbox& outbox,
                   std::optional<term::Title>& unsent_title) {
    bool rang = false;
    for (term::TerminalEffect& effect : effects) {
        if (auto* title = std::get_if<term::Title>(&effect)) {
            unsent_title = std::move(*title);
        } else if (!std::holds_alternative<term::Bell>(effect) || !std::exchange(rang, true)) {
            match(effect, [&](auto& event) { outbox.events.try_send(std::move(event)); });
        }
    }
    if (unsent_title && outbox.events.try_send(*unsent_title) != SendStatus::Full) unsent_title.reset();
}

/// The next piece of output. A title that is still unsent meanwhile goes as soon as the window makes room.
Task<std::optional<Bytes>> next_piece(Receiver<Bytes>& output, const Outbox& outbox,
                                      std::optional<term::Title>& unsent_title) {
    while (unsent_title) {
        auto next = co_await race(output.receive(), outbox.send(*unsent_title));
        if (auto* piece = std::get_if<0>(&next)) co_return std::move(*piece);
        unsent_title.reset();
    }
    co_return co_await output.receive();
}

Task<> show_pieces(Receiver<Bytes> output, Sender<Bytes> replies, std::shared_ptr<SessionShared> terminal,
                   Outbox outbox) {
    std::optional<term::Title> unsent_title;
    while (const std::optional<Bytes> piece = co_await next_piece(output, outbox, unsent_title)) {
        term::TerminalOutput outcome;
        std::vector<term::ImageRequest> images;
        {
            // The window paints under the same lock, so each piece takes it once, pictures and all.
            const auto locked = terminal->lock();
            outcome = locked->filter_output_bytes(*piece);
            images = locked->take_image_requests();
        }
        if (!outcome.reply.empty()) replies.try_send(std::move(outcome.reply));
        offer_effects(outcome.effects, outbox, unsent_title);
        outbox.repaint();
        if (images.empty()) continue;
        co_await decode_images(*terminal, std::move(images));
        outbox.repaint();
    }
    // The output has ended, as the session does, with the last title still waiting for room.
    if (unsent_title) co_await outbox.send(std::move(*unsent_title));
}

}  // namespace

ScreenFeeder::ScreenFeeder(Strand strand, std::shared_ptr<SessionShared> terminal, Outbox outbox) {
    auto [output_sender, output_receiver] = bounded_channel<Bytes>(MAX_QUEUED_PIECES);
    auto [reply_sender, reply_receiver] = unbounded_channel<Bytes>();
    output_ = std::move(output_sender);
    reply_sender_ = reply_sender;
    replies_ = std::move(reply_receiver);
    task_ = strand.spawn(show_pieces(std::move(output_receiver), std::move(reply_sender), std::move(terminal),
                                     std::move(outbox)));
}

Task<> ScreenFeeder::show(ByteView output) const {
    while (!output.empty()) {
        const ByteView piece = output.first(std::min(output.size(), MAX_PIECE_BYTES));
        co_await output_.send(Bytes(piece.begin(), piece.end()));
        output = output.subspan(piece.size());
    }
}

Task<> ScreenFeeder::finish() {
    output_ = {};
    co_await task_.join();
}

}  // namespace brisvane::session
