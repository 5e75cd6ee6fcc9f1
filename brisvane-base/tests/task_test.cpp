/*
 * Exercises the coroutine runtime: channels, races and joins, cancellation, watched values and
 * jobs on blocking threads. Tests follow a task from outside through signals: wait_for_ever raises
 * one when it starts and another when its frame is destroyed. Numbers sent in rising order let a
 * receiver notice a lost or misplaced one. Tests that need several strands, or the end of a
 * runtime, start their own; the others go through run_async.
 */
#include <atomic>
#include <latch>
#include <numeric>
#include <thread>

#include <gtest/gtest.h>

#include "brisvane/base/async/blocking.hpp"
#include "brisvane/base/async/signal.hpp"
#include "brisvane/base/async/watch.hpp"
#include "brisvane/base/scope_exit.hpp"
#include "brisvane/testing/async.hpp"

namespace brisvane {
namespace {

using namespace std::chrono_literals;
using testing::run_async;

Task<> wait_for_ever(Signal started, Signal cleaned_up) {
    // The guard is set before started is raised, so a task seen to have started is sure to run its
    // clean-up. It may refer to the parameters, as they outlive a coroutine's locals.
    const ScopeExit clean_up([&] { cleaned_up.raise(); });
    started.raise();
    co_await never();
}

Task<> send_numbers(Sender<int> sender, int count) {
    for (int number = 1; number <= count; ++number) co_await sender.send(number);
}

TEST(Channel, ABoundedOneHoldsItsSenderBackAndEachEndSeesTheOtherGo) {
    run_async([]() -> Task<> {
        auto [sender, receiver] = bounded_channel<int>(1);
        EXPECT_EQ(sender.try_send(1), SendStatus::Sent);
        EXPECT_EQ(sender.try_send(2), SendStatus::Full);
        auto waiting = spawn(sender.send(3));
        // Gives the spawned send its turn, so that it is really waiting for room when it is
        // checked.
        co_await yield_now();
        EXPECT_TRUE(waiting.is_running());
        // No sender is left here, yet the waiting send still delivers its 3 after the 1. Only then
        // does receive report the end.
        sender = {};
        EXPECT_EQ(co_await receiver.receive(), 1);
        EXPECT_EQ(co_await receiver.receive(), 3);
        EXPECT_EQ(co_await receiver.receive(), std::nullopt);

        auto [reply, answer] = one_shot_channel<int>();
        auto noticed = spawn(reply.closed());
        answer = {};
        co_await noticed.join();
        EXPECT_FALSE(reply.send(1));
    });
}

TEST(Race, NoMessageIsLostOrReorderedAcrossThreads) {
    constexpr int COUNT = 2000;
    const auto runtime = Runtime::start({.strands = 3}).value();
    auto [left_sender, left] = bounded_channel<int>(2);
    auto [right_sender, right] = bounded_channel<int>(2);
    runtime->next_strand();
    // The senders are copied, and the ones kept here hold both channels open. A side whose numbers
    // are all taken therefore just waits; if it closed, its receive would win the race with
    // nullopt and fail the check.
    const auto first = runtime->next_strand().spawn(send_numbers(left_sender, COUNT));
    const auto second = runtime->next_strand().spawn(send_numbers(right_sender, COUNT));

    const auto receive_all = [&]() -> Task<bool> {
        for (std::array<int, 2> last{}; last != std::array{COUNT, COUNT};) {
            const auto winner = co_await race(left.receive(), right.receive());
            const auto number = winner.index() == 0 ? std::get<0>(winner) : std::get<1>(winner);
            // Each side counts by itself: after 4 from the left, the next from the left must be 5.
            // If the losing receive of a race had swallowed a message, 6 would come and end the
            // test.
            if (number != ++last.at(winner.index())) co_return false;
        }
        co_return true;
    };
    // Running out of time gives an empty result, which does not equal true either, so a hang fails
    // as well as a lost number.
    EXPECT_EQ(runtime->block_on(with_time_limit(testing::PATIENCE, receive_all())), true);
}

TEST(Race, TheFirstReadyBranchAlwaysWinsYetOtherTasksGetTheirTurn) {
    run_async([]() -> Task<> {
        auto [sender, receiver] = unbounded_channel<int>();
        const Signal ready;
        ready.raise();
        const Signal other_ran;
        // The handle is kept, since dropping it would cancel the task.
        const auto other = spawn(wait_for_ever(other_ran, {}));
        for (int round = 0; round < 200; ++round) {
            sender.try_send(round);
            // Both branches are ready in each round, so the loop never has to wait. The other task
            // gets to run only if awaiting something ready still gives way at times.
            EXPECT_EQ((co_await race(receiver.receive(), ready.raised())).index(), 0U);
        }
        EXPECT_TRUE(other_ran.is_raised());
    });
}

TEST(Race, ATimeLimitCancelsEvenABusyTaskAndRunsItsCleanUp) {
    run_async([]() -> Task<> {
        const Signal cleaned_up;
        EXPECT_FALSE(co_await with_time_limit(1ms, wait_for_ever({}, cleaned_up)));
        EXPECT_TRUE(cleaned_up.is_raised());

        auto [sender, receiver] = unbounded_channel<int>();
        // The receive always finds the number just sent, so this task waits for nothing and the
        // limit has to cut in on it.
        const auto busy = [&]() -> Task<> {
            while (co_await sender.send(0)) co_await receiver.receive();
        };
        EXPECT_FALSE(co_await with_time_limit(1ms, busy()));
    });
}

TEST(Race, JoinAllWaitsForEveryTask) {
    run_async([]() -> Task<> {
        auto [sender, receiver] = bounded_channel<int>(1);
        const auto sum = [&]() -> Task<int> {
            int total = 0;
            while (const auto number = co_await receiver.receive()) total += *number;
            co_return total;
        };
        // The sender moves into the task, so the channel closes after the last number and the loop
        // in sum ends. The total is 100 * 101 / 2 = 5050.
        auto sending = spawn(send_numbers(std::move(sender), 100));
        const auto [total, sent, slept] = co_await join_all(sum(), sending.join(), sleep_for(1ms));
        EXPECT_EQ(total, 5050);
        EXPECT_TRUE(sent);
    });
}

TEST(Spawn, ATaskIsCancelledByItsHandleItsGroupOrTheRuntime) {
    auto runtime = Runtime::start({.strands = 2}).value();
    std::array<Signal, 4> started;
    std::array<Signal, 4> cleaned_up;
    const auto on_the_same_strand = [&]() -> Task<> {
        auto handle = spawn(wait_for_ever(started[0], cleaned_up[0]));
        {
            TaskGroup group;
            group.spawn(wait_for_ever(started[1], cleaned_up[1]));
            co_await started[1].raised();
        }
        EXPECT_TRUE(cleaned_up[1].is_raised());
        // The first task must have started by now: one aborted before its first step would have no
        // guard to run. On the same strand the clean-up is done when abort returns.
        handle.abort();
        EXPECT_TRUE(cleaned_up[0].is_raised());
        EXPECT_FALSE(co_await handle.join());
    };
    runtime->block_on(on_the_same_strand());

    auto from_outside = runtime->next_strand().spawn(wait_for_ever(started[2], cleaned_up[2]));
    const Strand strand = runtime->next_strand();
    strand.spawn(wait_for_ever(started[3], cleaned_up[3])).detach();
    runtime->block_on(join_all(started[2].raised(), started[3].raised()));
    from_outside = {};
    // This cancel comes from outside the strand, so the clean-up is waited for instead of being
    // checked at once.
    runtime->block_on(cleaned_up[2].raised());

    EXPECT_FALSE(cleaned_up[3].is_raised());
    runtime.reset();
    EXPECT_TRUE(cleaned_up[3].is_raised());
    EXPECT_FALSE(strand.spawn(never()).is_running());
}

TEST(Watch, TellsTheLastChangeBeforeItsEnd) {
    run_async([]() -> Task<> {
        auto watch = std::make_unique<Watch<int>>(0);
        Watcher<int> watcher = watch->watch();
        const std::jthread writer([&] {
            // The last value is set right before the watch is destroyed, so changed must report it
            // once more before it gives false. Values in between may be missed.
            for (int value = 1; value <= 1000; ++value) watch->set(value);
            watch.reset();
        });
        int last = 0;
        while (co_await watcher.changed()) last = watcher.get();
        EXPECT_EQ(last, 1000);
    });
}

TEST(Blocking, JobsRunSideBySideAndOutliveACancelledWait) {
    run_async([]() -> Task<> {
        const auto both = std::make_shared<std::latch>(2);
        const auto meet = [both](int result) {
            return [both, result] {
                both->arrive_and_wait();
                return result;
            };
        };
        // This job blocks at the latch until a second one arrives. If giving up the wait also
        // removed the job, or if jobs ran one at a time, the second would never get past the
        // latch.
        EXPECT_FALSE(co_await with_time_limit(1ms, run_blocking(meet(1))));
        EXPECT_EQ(co_await run_blocking(meet(2)), 2);
    });
}

// What a library keeps for each thread goes as the thread ends, after its last job: a process that exits
// once its runtime is gone must not find it still there.
TEST(Blocking, AStoppedRuntimeWaitsForItsThreadsToBeGone) {
    struct SlowToGo {
        std::shared_ptr<std::atomic<bool>> gone;
        ~SlowToGo() {
            // The delay makes a runtime that does not wait for its threads show: the flag would
            // still be false after reset.
            std::this_thread::sleep_for(50ms);
            *gone = true;
        }
    };
    const auto gone = std::make_shared<std::atomic<bool>>(false);
    auto runtime = Runtime::start().value();
    runtime->block_on(run_blocking([gone] {
        thread_local SlowToGo kept{};
        kept.gone = gone;
        return true;
    }));
    runtime.reset();
    EXPECT_TRUE(*gone);
}

}  // namespace
}  // namespace brisvane
