// Wakes between frames: background work (Resumes::OnWake waits, background main-thread work,
// hooks that run on wakes) done without Update, and the frames it asks for.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "support/runtime_fixture.h"

namespace {

using engine::FrameSchedule;
using engine::Resumes;

// Its count tells a frame, which runs Update, from a wake, which does not.
class UpdateCounter : public engine::Behaviour {
    REFLECT_DERIVED(UpdateCounter, engine::Behaviour)
  public:
    int updates = 0;
    void Update() override { ++updates; }
};

class WakeTest : public test_support::RuntimeTest {
  protected:
    WakeTest() { Frame(0.25); }  // times on halves and quarters add up exactly

    // Only frames move this clock; a wake leaves it where the last frame put it, so dues are
    // compared with a `start` read from it.
    double now() { return runtime().time().unscaledTime; }
    std::optional<double> frameDue() { return runtime().NextFrameDue(); }
    // The slack is how long a wake may be put off to be shared with later work; with 0 the
    // earliest due decides.
    std::optional<double> wakeDue(double slack = 0) { return runtime().NextWakeDue(slack); }

    // A routine that waits `seconds` of game time, then notes the game time it saw and runs
    // `then`.
    engine::RoutineHandle Timer(double seconds, Resumes resumes, std::function<void()> then = {}) {
        // The body captures nothing and takes everything as parameters, because parameters are
        // kept in the coroutine's state. Captures would be lost when Timer returns, before the
        // wait is over.
        auto body = [](WakeTest* test, double s, Resumes r, std::function<void()> after) -> engine::Routine {
            co_await engine::wait::seconds(s, r);
            test->fired.push_back(engine::Time::time());
            if (after) after();
        };
        return counter->StartRoutine(body(this, seconds, resumes, std::move(then)));
    }

    // Declared before `counter`, whose initializer uses it.
    engine::GameObject* object = engine::GameObject::Create("host");
    UpdateCounter* counter = object->AddComponent<UpdateCounter>();
    std::vector<double> fired;  // the game time each timer saw when it ran
};

TEST_F(WakeTest, ABackgroundTimerRunsOnAWakeWithoutAFrame) {
    const double start = now();
    const long long frames = runtime().time().frameCount;
    const int updates = counter->updates;
    Timer(2, Resumes::OnWake);
    EXPECT_EQ(frameDue(), std::nullopt) << "it wants no frame";
    ASSERT_TRUE(wakeDue().has_value());
    EXPECT_NEAR(*wakeDue() - start, 2.0, 1e-9);

    // A wake's time counts from the last frame and not from the last wake: 1.5 and then 2.0 means
    // start + 2, not start + 3.5.
    runtime().Wake(1.5);
    EXPECT_TRUE(fired.empty()) << "not before its time";
    runtime().Wake(2.0);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0] - start, 2.0, 1e-9) << "it ran with the clock at the wake's time";
    EXPECT_EQ(counter->updates, updates) << "a wake runs no Update";
    EXPECT_EQ(runtime().time().frameCount, frames);
    EXPECT_EQ(now(), start) << "the next frame still covers the time since the last one";
    EXPECT_EQ(wakeDue(), std::nullopt);
    EXPECT_EQ(frameDue(), std::nullopt) << "it changed nothing drawn";
}

TEST_F(WakeTest, ATimerWaitingForAFrameIsLeftToTheFrame) {
    Timer(2, Resumes::InFrame);
    EXPECT_EQ(wakeDue(), std::nullopt);
    // Well past the 2 s, yet the timer is left alone, since it asked to resume in a frame.
    runtime().Wake(3);
    EXPECT_TRUE(fired.empty());
    ASSERT_TRUE(frameDue().has_value());
    Frame(2);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(WakeTest, FramesRunBackgroundTimersAsBefore) {
    Timer(0.5, Resumes::OnWake);
    Advance(0.5 + kStep);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(WakeTest, WorkOnAWakeThatChangesTheScreenAsksForAFrame) {
    bool shown = false;
    Timer(1, Resumes::OnWake, [&shown] {
        shown = true;  // as a banner put up would be
        // This request is what makes a frame due; without it the wake would leave the screen as it
        // was.
        engine::FrameRequest::Next();
    });
    runtime().Wake(1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(frameDue(), FrameSchedule::kNow);
    const int updates = counter->updates;
    Frame(1);
    EXPECT_EQ(counter->updates, updates + 1);
}

TEST_F(WakeTest, ATimerStartedOnAWakeCountsFromTheWake) {
    const double start = now();
    // The first timer is due at 1 but runs on the wake at 1.25, and the second counts from there:
    // 1.25 + 4 = 5.25. Counting from the last frame would give 4.
    Timer(1, Resumes::OnWake, [this] { Timer(4, Resumes::OnWake); });
    runtime().Wake(1.25);
    ASSERT_EQ(fired.size(), 1u);
    ASSERT_TRUE(wakeDue().has_value());
    EXPECT_NEAR(*wakeDue() - start, 5.25, 1e-9);
    // A frame in between covers the time; the timer is still due at its own time.
    Frame(3);
    // The last frame is now at start + 3, so this wake is at 5.0, just short of 5.25, and the next
    // one, at 2.25, meets it exactly.
    runtime().Wake(2.0);
    EXPECT_EQ(fired.size(), 1u);
    runtime().Wake(2.25);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(WakeTest, BackgroundMainThreadWorkRunsOnAWakeInItsTurn) {
    std::vector<std::string> ran;
    auto& queue = runtime().mainThread();
    queue.PostBackground([&ran] { ran.push_back("background 1"); });
    EXPECT_EQ(frameDue(), std::nullopt);
    EXPECT_EQ(wakeDue(), FrameSchedule::kNow);
    // Frame work between two background items: a wake takes items from the front and stops here,
    // so the order of posting holds across both kinds.
    queue.Post([&ran] { ran.push_back("frame"); });
    queue.PostBackground([&ran] { ran.push_back("background 2"); });
    EXPECT_EQ(frameDue(), FrameSchedule::kNow);

    runtime().Wake(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"background 1"})) << "work after frame work waits with it";
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"background 1", "frame", "background 2"}));
    EXPECT_EQ(wakeDue(), std::nullopt);
}

TEST_F(WakeTest, OnlyHooksThatRunOnWakesRunAndTheirRequestsLastOneWake) {
    int frameOnly = 0, both = 0;
    // The hook reads this by reference each time it runs, so the test can switch its request on
    // and off.
    std::optional<double> askAt;
    std::vector<std::string> notified;
    runtime().AddFrameHook(engine::FramePhase::LateUpdate, [&frameOnly] { ++frameOnly; });
    runtime().AddFrameHook(
        engine::FramePhase::LateUpdate,
        [&] {
            ++both;
            if (askAt) engine::WakeRequest::At(*askAt);
            // A result posted from the hook, as an ad load's is.
            if (both == 2)
                runtime().mainThread().PostBackground([&notified] { notified.push_back("result"); });
        },
        engine::HookRuns::InFramesAndWakes);
    askAt = now() + 3;
    // Both hooks run in this frame, which brings each count to 1; the wake below then raises only
    // `both`.
    Frame();
    EXPECT_EQ(frameDue(), std::nullopt) << "a wake asked for is not a frame";
    ASSERT_TRUE(wakeDue().has_value());
    EXPECT_DOUBLE_EQ(*wakeDue(), *askAt);

    // With nothing to ask for, the hook lets the request made in the frame lapse once the wake has
    // run.
    askAt.reset();
    runtime().Wake(3);
    EXPECT_EQ(frameOnly, 1);
    EXPECT_EQ(both, 2);
    EXPECT_EQ(notified, (std::vector<std::string>{"result"})) << "taken in the same wake";
    EXPECT_EQ(wakeDue(), std::nullopt) << "the hook did not ask again";
}

TEST(CoalesceWakes, EachDueWaitsAtMostItsSlackAndNoneRunsEarly) {
    struct Case {
        const char* name;
        std::vector<engine::WakeDue> dues;  // {at, own slack}
        double minSlack;
        std::optional<double> wake;
    };
    // Each due may wait until its time plus the larger of its own slack and the minimum, and the
    // wake is the latest due that passes none of those limits. For 100 with slack 16 and 110 with
    // none, the limits are 116 and 111, so 110 serves both. Adding 103 brings a limit of 104, so
    // the wake falls back to 103. A due of kNow is not put off, whatever the slack.
    const Case cases[] = {
        {"nothing due", {}, 1.0, std::nullopt},
        {"one due is not delayed", {{5, 0}}, 1.0, 5},
        {"a long wait alone is not delayed either", {{64, 16}}, 1.0, 64},
        {"no slack: the earliest", {{5.4, 0}, {5, 0}, {5.9, 0}}, 0.0, 5},
        {"within the slack: the latest of them", {{5, 0}, {6.2, 0}, {5.4, 0}, {5.9, 0}}, 1.0, 5.9},
        {"a due just past the slack waits for the next wake", {{5, 0}, {6.01, 0}}, 1.0, 5},
        {"exactly at the slack shares it", {{5, 0}, {6, 0}}, 1.0, 6},
        {"a long wait's own slack reaches further", {{100, 16}, {110, 0}}, 1.0, 110},
        {"but not past a short one's", {{100, 16}, {103, 0}, {110, 0}}, 1.0, 103},
        {"at once stays at once", {{FrameSchedule::kNow, 0}, {0.5, 0}}, 1.0, FrameSchedule::kNow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FrameSchedule::Coalesce(c.dues, c.minSlack), c.wake);
    }
}

TEST_F(WakeTest, TimersAndHookRequestsShareAWakeWithinTheSlack) {
    const double start = now();
    Timer(2, Resumes::OnWake);  // may end half a second late
    runtime().AddFrameHook(
        engine::FramePhase::LateUpdate, [start] { engine::WakeRequest::At(start + 2.75); },
        engine::HookRuns::InFramesAndWakes);
    // A frame of no length runs the hook, so its request is in place while the clock stays at
    // `start`.
    Frame(0);
    // With a minimum slack of 1.0 the timer may wait until 3.0, which takes in the hook's 2.75.
    // With 0.25 its own half second is larger and allows only 2.5, so the wake stays at 2.0.
    EXPECT_NEAR(*wakeDue(1.0) - start, 2.75, 1e-9);
    EXPECT_NEAR(*wakeDue(0.25) - start, 2.0, 1e-9) << "beyond the timer's own slack";
}

TEST_F(WakeTest, ALongTimersSlackIsAQuarterOfItOnTheRealClock) {
    const double start = now();
    runtime().time().timeScale = 0.5;
    Timer(8, Resumes::OnWake);  // 16 s of real time; 2 s of game time late is 4 s
    runtime().AddFrameHook(
        engine::FramePhase::LateUpdate, [start] { engine::WakeRequest::At(start + 19.5); },
        engine::HookRuns::InFramesAndWakes);
    Frame(0);
    // The timer is due at 16 and may wait until 20, so 19.5 is shared. Were the 2 s of slack not
    // converted to real time, the limit would be 18 and the wake would stay at 16.
    EXPECT_NEAR(*wakeDue(1.0) - start, 19.5, 1e-9);
}

}  // namespace
