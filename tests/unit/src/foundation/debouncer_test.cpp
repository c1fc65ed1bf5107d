/*
 * Checks that a burst of requests collapses into the last action, run on the main thread once the
 * wait has passed. The debouncer gets its timers from outside, so the fixture feeds it a fake
 * clock: Elapse finishes due timers on a worker thread, and Frame then runs the action on the
 * test's own thread. The last test uses the default timer and real time.
 */
#include <gtest/gtest.h>

#include <thread>

#include "foundation/debouncer.h"
#include "support/runtime_fixture.h"

namespace {

using namespace Torvane::Base::DesignPattern;

// Timers under the test's control: `Elapse(ms)` finishes due timers from a worker thread, as
// real timers would.
struct ManualTimers {
    struct Timer {
        long long due;
        std::shared_ptr<CancelSource> token;
        std::function<void()> done;
        bool fired = false;
    };
    long long now = 0;
    std::vector<Timer> timers;
    StartTimer Starter() {
        return [this](std::chrono::milliseconds wait, std::shared_ptr<CancelSource> token,
                      std::function<void()> done) {
            timers.push_back({now + wait.count(), std::move(token), std::move(done)});
        };
    }
    // A cancelled timer finishes here too, even before it is due. Each callback is joined before
    // the next starts, so all of them are over on return; none may start a timer, as growing the
    // vector would break the loop.
    void Elapse(long long ms) {
        now += ms;
        for (auto& t : timers) {
            if (!t.fired && (t.due <= now || t.token->IsCancellationRequested())) {
                t.fired = true;
                std::thread worker(t.done);
                worker.join();
            }
        }
    }
};

class DebouncerTest : public test_support::RuntimeTest {
  protected:
    // Declared before the debouncer because the starter keeps a pointer to it: it must be built
    // first and destroyed last.
    ManualTimers timers;
    Debouncer debouncer{300, timers.Starter()};
    std::vector<int> ran;
    std::thread::id mainThread = std::this_thread::get_id();
    std::function<void()> Action(int id) {
        return [this, id] {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            ran.push_back(id);
        };
    }
};

TEST_F(DebouncerTest, ABurstRunsOnlyTheLastActionOnTheMainThreadAfterTheWait) {
    debouncer.Debouce(Action(1));
    timers.Elapse(100);
    debouncer.Debouce(Action(2));
    timers.Elapse(100);
    debouncer.Debouce(Action(3));
    EXPECT_TRUE(ran.empty()) << "never inside the call";
    // The third request came at 200, so it is due at 500; this brings the clock to 499, past the
    // 300 and 400 of the replaced ones.
    timers.Elapse(299);
    Frame();
    EXPECT_TRUE(ran.empty());
    timers.Elapse(1);
    EXPECT_TRUE(ran.empty()) << "the action waits for the main thread";
    Frame();
    EXPECT_EQ(ran, (std::vector<int>{3}));
}

TEST_F(DebouncerTest, RequestsFartherApartThanTheWaitEachRun) {
    debouncer.Debouce(Action(1));
    timers.Elapse(300);
    Frame();
    debouncer.Debouce(Action(2));
    timers.Elapse(300);
    Frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(DebouncerTest, AFailingActionLeavesTheDebouncerUsable) {
    debouncer.Debouce([] { throw std::runtime_error("action failed"); });
    timers.Elapse(300);
    Frame();
    debouncer.Debouce(Action(7));
    timers.Elapse(300);
    Frame();
    EXPECT_EQ(ran, (std::vector<int>{7}));
}

TEST(DebouncerRealTimers, TheDefaultTimerFiresAndIsJoined) {
    engine::Runtime runtime({.seed = 1, .echoLog = false});
    std::atomic<int> ran = 0;
    {
        // The inner scope destroys the debouncer while the runtime still exists.
        Debouncer debouncer(10);
        debouncer.Debouce([&] { ++ran; });
        for (int i = 0; i < 200 && ran == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            runtime.Frame(1.0 / 60);
        }
    }
    EXPECT_EQ(ran, 1);
}

}  // namespace
