/*
 * Checks when the runtime says its next frame is needed, so that an idle loop can wait. Waiting
 * routines, tweens, behaviours that ask for a time and posted work feed one answer from
 * NextFrameDue: nothing, kNow, or a time on the unscaled clock, with the earliest winning. Frame
 * and Advance move the clock, and an old request does not outlast the next frame. The last test
 * covers the waker that MainThreadQueue calls for posts from another thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "support/runtime_fixture.h"

namespace {

using engine::FrameSchedule;

// Asks for a frame at a time of its own, the way a timer or a countdown does.
class Alarm : public engine::Behaviour {
    REFLECT_DERIVED(Alarm, engine::Behaviour)
  public:
    std::optional<double> at;
    void Update() override {
        // Asked again at each Update, because a request counts for one frame; clearing the field
        // ends it.
        if (at) engine::FrameRequest::At(*at);
    }
};

class NextFrameDueTest : public test_support::RuntimeTest {
  protected:
    engine::GameObject* object = engine::GameObject::Create("host");
    Alarm* alarm = object->AddComponent<Alarm>();

    double now() { return runtime().time().unscaledTime; }
    std::optional<double> due() { return runtime().NextFrameDue(); }
};

TEST_F(NextFrameDueTest, NothingScheduledLeavesTheLoopToInput) {
    Frames(3);
    EXPECT_EQ(due(), std::nullopt);
}

TEST_F(NextFrameDueTest, RoutineWaitsAreDueOnTheUnscaledClock) {
    struct Case {
        const char* name;
        double timeScale;
        bool realtime;
        double seconds;
        std::optional<double> aheadExpected;  // seconds of unscaled time from now; none: never
    };
    const Case cases[] = {
        {"game seconds at full speed", 1.0, false, 2.0, 2.0},
        {"game seconds at half speed take twice as long", 0.5, false, 2.0, 4.0},
        {"game time stopped: never on its own", 0.0, false, 2.0, std::nullopt},
        {"real seconds ignore the scale", 0.5, true, 1.5, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime().time().timeScale = c.timeScale;
        // Takes its values as parameters, which the coroutine copies into its own frame, instead
        // of captures, which would stay in the lambda object.
        auto body = [](bool realtime, double seconds) -> engine::Routine {
            if (realtime) {
                co_await engine::wait::realtime(seconds);
            } else {
                co_await engine::wait::seconds(seconds);
            }
        };
        const engine::RoutineHandle routine = alarm->StartRoutine(body(c.realtime, c.seconds));
        // No frame runs between starting the routine and asking, so the wait counts from this very
        // time. At scale 0.5, 2 game seconds take 2 / 0.5 = 4 unscaled ones.
        const double started = now();
        if (c.aheadExpected) {
            ASSERT_TRUE(due().has_value());
            EXPECT_NEAR(*due() - started, *c.aheadExpected, 1e-9);
        } else {
            EXPECT_EQ(due(), std::nullopt);
        }
        alarm->StopRoutine(routine);
        Frame();
        EXPECT_EQ(due(), std::nullopt) << "a stopped routine is due no more";
    }
}

TEST_F(NextFrameDueTest, AConditionIsCheckedEveryFrameUntilTheRoutineEnds) {
    bool go = false;
    // This lambda has to outlive the routine, since the coroutine reaches go through its capture.
    auto body = [&go]() -> engine::Routine { co_await engine::wait::until([&go] { return go; }); };
    alarm->StartRoutine(body());
    Frame();
    EXPECT_EQ(due(), FrameSchedule::kNow);
    go = true;
    Frame();
    EXPECT_EQ(due(), std::nullopt);
}

TEST_F(NextFrameDueTest, ARunningTweenWantsTheNextFrameUntilItEnds) {
    float value = 0;
    runtime().tweens().To<float>(
        object, object->aliveToken(), [&value] { return value; }, [&value](float v) { value = v; }, 1.0f,
        0.1f);
    Frame();
    EXPECT_EQ(due(), FrameSchedule::kNow);
    // Past the 0.1 s duration, yet the value stops at the target of 1 and does not overshoot.
    Advance(0.2);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(due(), std::nullopt);
}

TEST_F(NextFrameDueTest, ARequestLastsOneFrameAndTheEarliestWins) {
    alarm->at = now() + 5;
    auto body = []() -> engine::Routine { co_await engine::wait::realtime(3); };
    alarm->StartRoutine(body());
    Frame();
    ASSERT_TRUE(due().has_value());
    // One frame has passed since both were set: the routine has 3 - kStep left and beats the
    // alarm's 5 - kStep.
    EXPECT_NEAR(*due() - now(), 3.0 - kStep, 1e-9);
    alarm->at = now() + 1;
    Frame();
    EXPECT_NEAR(*due() - now(), 1.0 - kStep, 1e-9);
    // Asked for no more: the routine's wait is what is left.
    alarm->at.reset();
    Frame();
    // Three frames after the routine began. Had the alarm's old request lasted, the answer would
    // still be 1 - 2 * kStep.
    EXPECT_NEAR(*due() - now(), 3.0 - 3 * kStep, 1e-9);
}

TEST_F(NextFrameDueTest, WorkPostedForTheMainThreadIsDueOnTheNextFrame) {
    runtime().mainThread().Post([] {});
    EXPECT_EQ(due(), FrameSchedule::kNow);
    Frame();
    EXPECT_EQ(due(), std::nullopt);
}

TEST(MainThreadWaker, WakesForPostsFromOtherThreadsOnly) {
    engine::MainThreadQueue queue;
    // Atomic because the waker can be called on the posting thread. Nothing drains the queue in
    // this test, so the count has to come from Post itself.
    std::atomic<int> wakes{0};
    queue.SetWaker([&wakes] { ++wakes; });
    queue.Post([] {});
    EXPECT_EQ(wakes, 0) << "the main thread is awake already";
    std::thread worker([&queue] { queue.Post([] {}); });
    // Joined before the count is read, so the post and its wake are complete.
    worker.join();
    EXPECT_EQ(wakes, 1);
    queue.SetWaker(nullptr);
    std::thread late([&queue] { queue.Post([] {}); });
    late.join();
    EXPECT_EQ(wakes, 1) << "a removed waker is not called";
}

}  // namespace
