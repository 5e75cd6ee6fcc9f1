#include "brisvane/session/playback.hpp"

#include "brisvane/base/async/runtime.hpp"
#include "brisvane/base/async/time.hpp"
#include "brisvane/base/match.hpp"
#include "inline_images.hpp"
#include "playback_clock.hpp"

namespace brisvane::session {
namespace {

/// About the most that is fed in one hold of the terminal's lock.
constexpr std::size_t PLAYBACK_BATCH_BYTES = 65536;
/// Resizes and empty frames take time but have few bytes.
constexpr std::size_t LEAST_FRAME_COST = 64;
/// A damaged time can ask for a wait that no clock can count to.
constexpr std::chrono::hours LONGEST_SLEEP{24};

/// Keeps a terminal and a status in step with a `PlaybackClock`.
class Player {
public:
    Player(const PlaybackHandle& handle, std::shared_ptr<Guarded<PlaybackStatus>> status,
           term::TerminalOptions options, RepaintCallback repaint)
        : recording_(handle.recording),
          terminal_(handle.terminal),
          status_(std::move(status)),
          options_(options),
          repaint_(std::move(repaint)),
          clock_(recording_) {
        *status_->lock() = clock_.status(title_);
    }

    Task<> run(Receiver<PlaybackCommand> commands) {
        for (;;) {
            co_await catch_up();
            publish();
            const auto pause = clock_.until_next_frame();
            const auto woken = co_await race(
                commands.receive(), pause ? sleep_for(std::min<PlayTime>(*pause, LONGEST_SLEEP)) : never());
            const Instant now = Clock::now();
            clock_.advance(now - std::exchange(last_tick_, now));
            if (const auto* command = std::get_if<0>(&woken)) {
                if (!*command) co_return;
                obey(**command);
            }
        }
    }

private:
    void obey(const PlaybackCommand& command) {
        match(
            command, [&](command::SetPaused set) { clock_.set_paused(set.paused); },
            [&](command::SetSpeed set) { clock_.set_speed(set.speed); },
            [&](command::SetIdleLimit set) { clock_.set_idle_limit(set.limit); },
            [&](command::Seek seek) { clock_.seek(seek.position); },
            [&](const command::ApplySettings& apply) {
                options_.settings = apply.settings;
                terminal_->lock()->apply_settings(apply.settings);
            });
        repaint_();
    }

    Task<> catch_up() {
        if (frames_fed_ == clock_.frames_due()) co_return;
        if (frames_fed_ < clock_.frames_due()) {
            co_await feed(*terminal_);
        } else {
            // A terminal cannot go back, so a new one plays up to the place, out of sight.
            SessionShared rebuilt{term::Terminal(options_)};
            frames_fed_ = 0;
            title_.clear();
            co_await feed(rebuilt);
            std::swap(*terminal_->lock(), *rebuilt.lock());
        }
        repaint_();
    }

    Task<> feed(SessionShared& terminal) {
        while (frames_fed_ < clock_.frames_due()) {
            std::vector<term::ImageRequest> images;
            {
                const auto locked = terminal.lock();
                feed_batch(*locked);
                images = locked->take_image_requests();
            }
            co_await decode_images(terminal, std::move(images));
            co_await yield_now();
        }
    }

    void feed_batch(term::Terminal& terminal) {
        for (std::size_t fed = 0; fed < PLAYBACK_BATCH_BYTES && frames_fed_ < clock_.frames_due();) {
            const ByteView frame = recording_->frame_data(frames_fed_++);
            fed += std::max(frame.size(), LEAST_FRAME_COST);
            if (const auto size = record::parse_resize_report(frame)) {
                terminal.resize_terminal({size->columns, size->rows}, options_.cell);
                continue;
            }
            for (term::TerminalEffect& effect : terminal.filter_output_bytes(frame).effects) {
                if (auto* title = std::get_if<term::Title>(&effect)) title_ = std::move(title->text);
            }
        }
    }

    void publish() {
        const PlaybackStatus status = clock_.status(title_);
        if (std::exchange(*status_->lock(), status) != status) repaint_();
    }

    std::shared_ptr<const record::TtyrecRecording> recording_;
    std::shared_ptr<SessionShared> terminal_;
    std::shared_ptr<Guarded<PlaybackStatus>> status_;
    term::TerminalOptions options_;
    RepaintCallback repaint_;
    PlaybackClock clock_;
    Instant last_tick_ = Clock::now();
    std::size_t frames_fed_ = 0;
    std::string title_;
};

Task<> run_playback(Player player, Receiver<PlaybackCommand> commands) {
    co_await player.run(std::move(commands));
}

}  // namespace

PlaybackHandle start_playback(Runtime& runtime, std::shared_ptr<const record::TtyrecRecording> recording,
                              term::TerminalOptions options, RepaintCallback repaint) {
    options.osc52_write = false;
    if (const auto size = recording->frames.empty() ? std::nullopt
                                                    : record::parse_resize_report(recording->frame_data(0))) {
        options.size = {size->columns, size->rows};
    }
    auto [sender, commands] = unbounded_channel<PlaybackCommand>();
    auto status = std::make_shared<Guarded<PlaybackStatus>>();
    PlaybackHandle handle{std::move(sender), std::make_shared<SessionShared>(term::Terminal(options)), status,
                          std::move(recording), options.size};
    runtime.next_strand()
        .spawn(
            run_playback(Player(handle, std::move(status), options, std::move(repaint)), std::move(commands)))
        .detach();
    return handle;
}

}  // namespace brisvane::session
