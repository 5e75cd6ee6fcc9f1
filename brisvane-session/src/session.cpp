#include "brisvane/session/session.hpp"

#include "brisvane/base/async/runtime.hpp"
#include "brisvane/base/async/time.hpp"
#include "session_task.hpp"

namespace brisvane::session {
namespace {

constexpr std::size_t MAX_WAITING_EVENTS = 256;

Task<> run_session(std::unique_ptr<SessionTask> session, std::shared_ptr<Watch<std::size_t>> running) {
    co_await session->run();
    session.reset();
    running->update([](std::size_t& count) { --count; });
}

Task<> until_zero(Watcher<std::size_t> count) {
    while (count.get() > 0) co_await count.changed();
}

}  // namespace

SessionHandle Sessions::start_session(SessionSpec spec, RepaintCallback repaint) {
    auto [command_sender, command_receiver] = unbounded_channel<SessionCommand>();
    auto [event_sender, event_receiver] = bounded_channel<SessionEvent>(MAX_WAITING_EVENTS);
    SessionContext context{
        .commands = std::move(command_receiver),
        .outbox = {std::move(event_sender), std::move(repaint)},
        .terminal = std::make_shared<SessionShared>(term::Terminal(spec.terminal)),
        .forwards = std::make_shared<ForwardList>(),
        .transfers = std::make_shared<TransferList>(),
        .screen = runtime_->next_strand(),
    };
    SessionHandle handle{std::move(command_sender), std::move(event_receiver), context.terminal,
                         context.forwards, context.transfers};

    running_->update([](std::size_t& count) { ++count; });
    auto session = std::make_unique<SessionTask>(std::move(spec), std::move(context));
    runtime_->next_strand().spawn(run_session(std::move(session), running_)).detach();
    return handle;
}

bool Sessions::wait_until_ended(std::chrono::milliseconds limit) {
    return runtime_->block_on(with_time_limit(limit, until_zero(running_->watch()))).has_value();
}

}  // namespace brisvane::session
