/*
 * Checks when routines started on a component run, resume and end. StartRoutine runs a body up to
 * its first wait at once, and frames then resume it; the bodies record their progress in `marks`,
 * so its size shows how far they came. The tests also cover the ways a routine ends early: its
 * object is deactivated or destroyed, or its body throws.
 */
#include <gtest/gtest.h>

#include "engine/core/async_operation.h"
#include "engine/core/game_object.h"
#include "support/runtime_fixture.h"

namespace {

class Host : public engine::Behaviour {
    REFLECT_DERIVED(Host, engine::Behaviour)
};

class RoutineTest : public test_support::RuntimeTest {
  protected:
    Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
    std::vector<double> marks;  // game times at which the routine went past a wait

    engine::Routine WaitSeconds(double s) {
        co_await engine::wait::seconds(s);
        marks.push_back(engine::Time::time());
    }
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceAndResumesOnLaterFrames) {
    bool started = false;
    // The captures live in this lambda object and not in the coroutine's own state, so `body` must
    // stay in scope for as long as the routine can still resume.
    auto body = [&]() -> engine::Routine {
        started = true;
        co_await engine::wait::frame();
        marks.push_back(engine::Time::time());
    };
    host->StartRoutine(body());
    EXPECT_TRUE(started);
    EXPECT_TRUE(marks.empty());
    Frame();
    ASSERT_EQ(marks.size(), 1u);
}

TEST_F(RoutineTest, WaitsTable) {
    struct Case {
        const char* name;
        double timeScale;
        double seconds;
        bool realtime;
        double expectedGameTime;  // the first frame time at or past the wait
    };
    // In the last case 0.5 s of real time at scale 0.5 moves the game clock by 0.25 s.
    const Case cases[] = {
        {"scaled 0.5 s", 1.0, 0.5, false, 0.5},
        {"scaled at half speed takes twice as long in frames", 0.5, 0.25, false, 0.25},
        {"zero waits one frame", 1.0, 0.0, false, 1.0 / 60},
        {"real time ignores the scale", 0.5, 0.5, true, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        marks.clear();
        runtime().time().timeScale = c.timeScale;
        // The game clock runs on from case to case, so times are measured from here.
        const double start = runtime().time().time;
        auto body = [&]() -> engine::Routine {
            if (c.realtime) {
                co_await engine::wait::realtime(c.seconds);
            } else {
                co_await engine::wait::seconds(c.seconds);
            }
            marks.push_back(engine::Time::time() - start);
        };
        host->StartRoutine(body());
        Frames(120);
        ASSERT_EQ(marks.size(), 1u);
        // A wait ends on a frame, so it may be off by one frame of game time: 1/60 s at scale 1,
        // 1/120 s at 0.5.
        EXPECT_NEAR(marks[0], c.expectedGameTime, 1.0 / 60 * c.timeScale + 1e-9);
    }
}

TEST_F(RoutineTest, UntilIsCheckedOncePerFrameAndDoneWaitsForTheOperation) {
    int checks = 0;
    bool flag = false;
    auto op = std::make_shared<engine::AsyncOperation>();
    auto body = [&]() -> engine::Routine {
        co_await engine::wait::until([&] {
            ++checks;
            return flag;
        });
        co_await engine::wait::done(op);
        marks.push_back(1);
    };
    host->StartRoutine(body());
    Frames(3);
    // Three frames give three checks, so starting the routine did not itself call the condition.
    EXPECT_EQ(checks, 3);
    flag = true;
    // The first of these frames sees the flag and moves on to the operation, which is not done
    // yet.
    Frames(2);
    EXPECT_TRUE(marks.empty());
    op->isDone = true;
    Frame();
    EXPECT_EQ(marks.size(), 1u);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedOrDestroyed) {
    host->StartRoutine(WaitSeconds(0.1));
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    Advance(0.5);
    EXPECT_TRUE(marks.empty()) << "deactivation stopped it for good";

    host->StartRoutine(WaitSeconds(0.1));
    engine::Destroy(host->gameObject());
    Advance(0.5);
    EXPECT_TRUE(marks.empty());
    // The stopped routines are gone from the runtime's list, not just parked there.
    EXPECT_EQ(runtime().routines().count(), 0u);
}

TEST_F(RoutineTest, ARoutineMayDeactivateItsOwnObject) {
    auto body = [&]() -> engine::Routine {
        co_await engine::wait::frame();
        host->gameObject()->SetActive(false);
        // The routine is still running when it switches its object off, so it carries on to its
        // next wait and is not resumed from there.
        marks.push_back(1);
        co_await engine::wait::frame();
        marks.push_back(2);
    };
    host->StartRoutine(body());
    Frames(3);
    EXPECT_EQ(marks, (std::vector<double>{1}));
}

TEST_F(RoutineTest, AnErrorEndsTheRoutineWithALoggedError) {
    auto body = []() -> engine::Routine {
        // Waiting first makes the throw happen inside a frame and not inside StartRoutine.
        co_await engine::wait::frame();
        throw std::runtime_error("boom");
    };
    host->StartRoutine(body());
    Frame();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("boom"), std::string::npos);
    EXPECT_EQ(runtime().routines().count(), 0u);
}

}  // namespace
