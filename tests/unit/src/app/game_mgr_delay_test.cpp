/*
 * Checks that a callback handed to the game manager runs once, after the right amount of game
 * time, and outlives a scene change. Each test passes in an action that notes the game time at
 * which it is called, runs frames with Advance, and then compares the noted times with the
 * expected ones.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/game_mgr.h"
#include "engine/core/time.h"
#include "support/runtime_fixture.h"

using namespace engine;

namespace {

// The game manager's delayed callbacks: on scaled game time, never inside the call, and still
// running after a scene load replaced everything else.
class GameMgrDelayTest : public test_support::RuntimeTest {
  protected:
    GameMgrDelayTest() {
        // Two scenes are written and listed so that a test can replace the active scene while a
        // callback is pending.
        WriteAsset("Scenes/0.Boot.json", R"({"type": "Scene", "name": "0.Boot", "objects": []})");
        WriteAsset("Scenes/1.Main.json",
                   R"({"type": "Scene", "name": "1.Main", "objects": [{"name": "Main"}]})");
        runtime().scenes().SetBuildList({{"0.Boot", "Scenes/0.Boot"}, {"1.Main", "Scenes/1.Main"}});
        game_ = GameObject::Create("GameMgr")->AddComponent<GameMgr>();
    }

    // Notes a time per call instead of setting a flag, so a callback that runs twice shows up as
    // two entries.
    Action Record() {
        return [this] { calledAt_.push_back(Time::time()); };
    }

    GameMgr* game_ = nullptr;
    std::vector<double> calledAt_;
};

struct DelayCase {
    const char* name;
    float delay;
    double timeScale;
    bool secondName;  // OnDeLayAction rather than OnDeLayActionWithCoroutine
    double expectAt;  // game time of the call back (zero: the next frame)
    friend void PrintTo(const DelayCase& c, std::ostream* out) { *out << c.name; }
};

class DelayTableTest : public GameMgrDelayTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTableTest, CallsBackOnceAfterTheDelayAndNeverInsideTheCall) {
    // The scale must be set before the delay starts, so that the whole wait runs at that speed.
    Time::SetTimeScale(GetParam().timeScale);
    if (GetParam().secondName) {
        game_->OnDeLayAction(GetParam().delay, Record());
    } else {
        game_->OnDeLayActionWithCoroutine(GetParam().delay, Record());
    }
    EXPECT_TRUE(calledAt_.empty()) << "called back inside the call";
    // Two seconds of frames suffice for the slowest case too: at scale 0.5 they make one second of
    // game time, and the delay is 0.5.
    Advance(2.0);
    ASSERT_EQ(calledAt_.size(), 1u);
    // A callback can only run on a frame, so one and a half steps of slack are allowed, shrunk by
    // the scale because the times compared are game time.
    EXPECT_NEAR(calledAt_[0], GetParam().expectAt, 1.5 * kStep * GetParam().timeScale);
}

INSTANTIATE_TEST_SUITE_P(
    Delays, DelayTableTest,
    ::testing::Values(DelayCase{"Zero", 0, 1, false, 1.0 / 60}, DelayCase{"HalfASecond", 0.5f, 1, false, 0.5},
                      DelayCase{"SecondName", 0.5f, 1, true, 0.5},
                      // Game time runs at half speed: 0.5 s of it take a second of frames.
                      DelayCase{"ScaledTime", 0.5f, 0.5, false, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameMgrDelayTest, AnAbsentCallbackIsSkipped) {
    game_->OnDeLayActionWithCoroutine(0, nullptr);
    game_->OnDeLayAction(0.1f, nullptr);
    Advance(0.5);
    // gtest evaluates the streamed message only on failure, so errors_[0] is not read while the
    // list is empty.
    EXPECT_TRUE(errors_.empty()) << errors_[0];
}

TEST_F(GameMgrDelayTest, KeepsRunningAcrossASceneLoad) {
    game_->OnDeLayActionWithCoroutine(1.0f, Record());
    Advance(0.2);
    runtime().scenes().LoadSceneAsync("1.Main");
    // About 0.5 s have passed after this, enough for the load to finish but only half of the
    // delay. The callback must later come at 1.0, counted from the original call and not from the
    // load.
    Advance(0.3);
    ASSERT_EQ(runtime().world().activeScene()->name(), "1.Main");
    EXPECT_TRUE(calledAt_.empty());
    Advance(1.0);
    ASSERT_EQ(calledAt_.size(), 1u);
    EXPECT_NEAR(calledAt_[0], 1.0, 1.5 * kStep);
}

}  // namespace
