/*
 * Runs a TweenManager on a hand-stepped clock and checks how tweens ease, loop, complete, get
 * killed and release what they hold. The TweenTest fixture animates its own float: a test creates
 * a tween with FloatTo, moves time with Step, then reads value, sets and log. A tween is tied to a
 * target address, which Kill and IsTweening look up, and to a shared token whose expiry ends it.
 * Derived fixtures reuse this for a table of loop cases and for kills in the middle of an Update.
 * EaseTest needs no manager and checks the curve function Evaluate directly.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// One row of the curve table. The name also becomes the suffix of the generated test's name, so it
// must be unique and made of characters that googletest accepts there.
struct EaseCase {
    Ease ease;
    const char* name;
    float atHalf;
};

// Failure messages show the case's name instead of its bytes.
void PrintTo(const EaseCase& c, std::ostream* out) {
    *out << c.name;
}

class EaseTest : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, StartsAtZeroEndsAtOneAndMatchesItsCurveHalfway) {
    const auto& c = GetParam();
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    // The midpoint gets a tolerance because curves such as the sine go through inexact arithmetic.
    // The two ends are compared exactly, since a tween has to start and stop precisely on its
    // values.
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
    // Outside 0..1 the ends hold.
    EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
    // It is the time that has to be clamped, not the result: OutBack may rise to 1.0877 halfway,
    // but fed an unclamped 1.5 its formula would give about 1.763 here.
    EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
}

// Midpoints can be worked out by hand: InQuad is 0.5^2 = 0.25, OutQuad mirrors it as 1 - 0.5^2 =
// 0.75, and OutCubic is 1 - 0.5^3 = 0.875. A new curve needs a row here to be covered by the end
// and midpoint checks.
INSTANTIATE_TEST_SUITE_P(AllEases, EaseTest,
                         testing::Values(EaseCase{Ease::Linear, "Linear", 0.5f},
                                         EaseCase{Ease::InQuad, "InQuad", 0.25f},
                                         EaseCase{Ease::OutQuad, "OutQuad", 0.75f},
                                         EaseCase{Ease::InOutQuad, "InOutQuad", 0.5f},
                                         EaseCase{Ease::OutCubic, "OutCubic", 0.875f},
                                         EaseCase{Ease::InOutSine, "InOutSine", 0.5f},
                                         // 1 + 2.70158 * (-0.5)^3 + 1.70158 * (-0.5)^2: past the end.
                                         EaseCase{Ease::OutBack, "OutBack", 1.0876975f},
                                         EaseCase{Ease::OutFlash, "OutFlash", 0.9375f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EaseTest, InOutCurvesAreSymmetricAroundTheMiddle) {
    // The halfway check alone would pass even if the two halves of a curve had different shapes.
    // Pairing t with 1 - t compares them: the values at 0.1 and 0.9 must add up to 1.
    for (Ease ease : {Ease::InOutQuad, Ease::InOutSine}) {
        for (float t : {0.1f, 0.25f, 0.4f}) {
            EXPECT_NEAR(Evaluate(ease, t) + Evaluate(ease, 1.0f - t), 1.0f, 1e-5f)
                << static_cast<int>(ease) << " " << t;
        }
    }
}

// One float property on one target, with a call log.
class TweenTest : public testing::Test {
  protected:
    // Each call adds another tween on the address of value and leaves earlier ones running, so a
    // test can stack several on one target. The returned handle allows settings to be chained
    // before the first Step.
    TweenHandle FloatTo(float end, float duration) {
        return tweens.To(
            &value, token, [this] { return value; },
            [this](float v) {
                value = v;
                ++sets;
            },
            end, duration);
    }

    // Steps the simulated clock by `delta` scaled seconds (unscaled time runs alongside).
    void Step(float delta) { tweens.Update(delta, delta); }

    TweenManager tweens;
    float value = 0.0f;
    // Counts setter calls, which tells "never written" apart from "written with the same value".
    int sets = 0;
    // Stands for the target's lifetime. Its int is never read; resetting the pointer plays the
    // part of the target being destroyed.
    std::shared_ptr<int> token = std::make_shared<int>(0);
    std::vector<std::string> log;
};

TEST_F(TweenTest, ReadsTheStartValueWhenCreatedAndDoesNotSetUntilUpdate) {
    value = 4.0f;
    FloatTo(8.0f, 1.0f)->SetEase(Ease::Linear);
    value = 100.0f;  // a later change does not move the start
    EXPECT_EQ(sets, 0);
    // Halfway from the 4 read at creation to 8 is 6. Had the start been read at the first Update,
    // the result would be 100 + (8 - 100) * 0.5 = 54.
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 6.0f);
}

TEST_F(TweenTest, FloatValueFollowsTheEaseOverTime) {
    struct Case {
        Ease ease;
        std::vector<float> expected;  // after each 0.25 s step, from 0 towards 10 over 1 s
    };
    // The first steps show the curves apart: at t = 0.25 OutQuad gives 1 - 0.75^2 = 0.4375, so
    // 4.375, while InQuad gives 0.25^2 = 0.0625, so 0.625.
    for (const Case& c :
         {Case{Ease::Linear, {2.5f, 5.0f, 7.5f, 10.0f}}, Case{Ease::OutQuad, {4.375f, 7.5f, 9.375f, 10.0f}},
          Case{Ease::InQuad, {0.625f, 2.5f, 5.625f, 10.0f}}}) {
        // Must come before FloatTo, which reads the start value; otherwise the next case would run
        // from 10 to 10.
        value = 0.0f;
        FloatTo(10.0f, 1.0f)->SetEase(c.ease);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            Step(0.25f);
            EXPECT_NEAR(value, c.expected[i], 1e-4f) << "ease " << static_cast<int>(c.ease) << " step " << i;
        }
        // The fourth step uses up the full second, so the tween is gone and cannot write over the
        // next case's values.
        EXPECT_EQ(tweens.activeCount(), 0u);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    FloatTo(10.0f, 1.0f);
    Step(0.5f);
    // 1 - 0.5^2 = 0.75 of the way to 10; a linear default would give 5.
    EXPECT_FLOAT_EQ(value, 7.5f);
}

TEST_F(TweenTest, CompletionSetsTheExactEndThenStepsThenCompletesOnce) {
    value = 0.1f;
    auto tween = FloatTo(0.7f, 0.3f);
    tween->SetEase(Ease::Linear)
        .OnStep([this] { log.push_back("step " + std::to_string(value)); })
        .OnComplete([this] { log.push_back("complete " + std::to_string(value)); });
    // The first Update logs one step at two thirds of the way. The second passes 0.3 s and logs a
    // step and the completion, both seeing the end value. The third finds nothing to run, which
    // leaves three entries.
    Step(0.2f);
    Step(0.2f);  // overshoots the duration
    Step(0.2f);
    EXPECT_EQ(value, 0.7f);  // exactly, not 0.1 + (0.7 - 0.1) * 1
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "step " + std::to_string(0.7f));
    EXPECT_EQ(log[2], "complete " + std::to_string(0.7f));
    // The handle outlives the tween and can still be asked about it.
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FALSE(tweens.IsTweening(&value));
    EXPECT_EQ(tweens.activeCount(), 0u);
}

// One loop scenario. A negative loops value repeats without end and 0 plays once; completes tells
// whether the tween should have finished by the last expected value.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float delta;
    std::vector<float> expected;  // value after each Update, Linear 0 -> 10 over 1 s
    bool completes;
};

// Failure messages show the case's name instead of its bytes.
void PrintTo(const LoopCase& c, std::ostream* out) {
    *out << c.name;
}

class TweenLoopTest : public TweenTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, ValuesAcrossLoopBoundaries) {
    const auto& c = GetParam();
    int completions = 0;
    // Completion is counted rather than flagged, so a callback run once per repetition would show
    // up as a count above 1.
    FloatTo(10.0f, 1.0f)->SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        Step(c.delta);
        EXPECT_NEAR(value, c.expected[i], 1e-4f) << "after update " << i;
    }
    EXPECT_EQ(completions, c.completes ? 1 : 0);
    EXPECT_EQ(tweens.IsTweening(&value), !c.completes);
}

// A boundary belongs to the repetition that follows: after 1.0 s RestartThreeTimes shows 0, not
// 10, and only the last repetition rests on its end. In YoyoLongFrames 1.25 s is a quarter into
// the second leg, which runs backwards, so 7.5; 2.5 s is half of the third leg, 5; 3.75 s is 2.5;
// and 5 s is past all four legs, which end on 0. InfiniteYoyo reads 10 at 3.0 s because its fourth
// leg starts there from the far end.
INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoopTest,
    testing::Values(
        // Each repetition restarts from the start value.
        LoopCase{"RestartThreeTimes", 3, LoopType::Restart, 0.5f, {5, 0, 5, 0, 5, 10}, true},
        // Yoyo legs alternate direction; an odd count ends on the end value...
        LoopCase{"YoyoThreeLegs", 3, LoopType::Yoyo, 0.5f, {5, 10, 5, 0, 5, 10}, true},
        // ...and an even count back on the start value.
        LoopCase{"YoyoTwoLegs", 2, LoopType::Yoyo, 0.5f, {5, 10, 5, 0}, true},
        // One long frame can cross several repetitions.
        LoopCase{"RestartLongFrames", 4, LoopType::Restart, 1.25f, {2.5f, 5, 7.5f, 10}, true},
        LoopCase{"YoyoLongFrames", 4, LoopType::Yoyo, 1.25f, {7.5f, 5, 2.5f, 0}, true},
        LoopCase{"LoopsZeroPlaysOnce", 0, LoopType::Restart, 0.5f, {5, 10}, true},
        LoopCase{"InfiniteYoyo", -1, LoopType::Yoyo, 0.75f, {7.5f, 5, 2.5f, 10, 2.5f, 5, 7.5f, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, InfiniteLoopsNeverComplete) {
    bool completed = false;
    auto tween = FloatTo(1.0f, 0.3f);
    tween->SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart).OnComplete([&] { completed = true; });
    // A repetition of 0.3 s takes about 18 of these frames, so updates keep landing next to a
    // boundary, where rounding could push the value out of range. The ASSERTs stop at the first
    // bad frame instead of reporting thousands.
    for (int frame = 0; frame < 10000; ++frame) {
        Step(1.0f / 60.0f);
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
    // About 33 million repetitions of 0.3 s go by in this single Update.
    Step(1e7f);  // a huge stall still only lands somewhere inside a repetition
    EXPECT_FALSE(completed);
    EXPECT_TRUE(tween->IsActive());
    EXPECT_EQ(tweens.activeCount(), 1u);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetAndNeverCallsBack) {
    float other = 0.0f;
    auto otherToken = std::make_shared<int>(0);
    FloatTo(10.0f, 1.0f)->OnStep([this] { log.push_back("step"); }).OnComplete([this] {
        log.push_back("complete");
    });
    // A second tween on the same address. Kill must find both, whatever their durations, hence the
    // 2 it returns below.
    FloatTo(20.0f, 0.5f)->OnComplete([this] { log.push_back("complete"); });
    tweens.To(
        &other, otherToken, [&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    Step(0.25f);
    // The steps logged so far are legitimate. Dropping them means that an entry found later can
    // only come from a killed tween.
    log.clear();
    const float valueWhenKilled = value;

    EXPECT_EQ(tweens.Kill(&value), 2);
    EXPECT_FALSE(tweens.IsTweening(&value));
    EXPECT_TRUE(tweens.IsTweening(&other));
    EXPECT_EQ(tweens.activeCount(), 1u);
    // Two more seconds outlast both killed tweens and let the tween on other finish, which shows
    // that the manager was still running.
    for (int i = 0; i < 8; ++i) Step(0.25f);
    EXPECT_EQ(value, valueWhenKilled);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(other, 1.0f);
    // Kill counts live tweens only, so repeating it finds none.
    EXPECT_EQ(tweens.Kill(&value), 0);
}

TEST_F(TweenTest, HandleKillNeverCallsBack) {
    auto tween = FloatTo(10.0f, 0.5f);
    tween->OnStep([this] { log.push_back("step"); }).OnComplete([this] { log.push_back("complete"); });
    // Killed before its first Update, so not even the setter may run, which sets confirms below.
    tween->Kill();
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(tweens.activeCount(), 0u);
    Step(1.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(sets, 0);
}

// Two targets whose tweens both finish in the same Update; the first one's callback kills the
// second before its turn comes.
class TweenKillDuringUpdateTest : public TweenTest {
  protected:
    // The order of creation matters: the tests rely on Update reaching first before second. Both
    // last 0.1 s, so a single Step(1.0f) would finish both if nothing interfered.
    void SetUp() override {
        first = FloatTo(1.0f, 0.1f);
        second = tweens.To(
            &other, otherToken, [this] { return other; }, [this](float v) { other = v; }, 5.0f, 0.1f);
        second->OnStep([this] { log.push_back("second step"); }).OnComplete([this] {
            log.push_back("second complete");
        });
    }

    float other = 0.0f;
    std::shared_ptr<int> otherToken = std::make_shared<int>(0);
    // Kept as members so that a callback set in a test can reach either handle through this.
    TweenHandle first, second;
};

TEST_F(TweenKillDuringUpdateTest, KillingByTargetInAnotherTweensCallback) {
    // The count of 1 shows that second is still live at this point. As other stays 0 afterwards,
    // the kill also prevents its setter from running in the same Update.
    first->OnComplete([this] { EXPECT_EQ(tweens.Kill(&other), 1); });
    Step(1.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(other, 0.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenKillDuringUpdateTest, KillingByHandleInAnotherTweensStep) {
    // Same effect from the step callback, which runs before completion and uses the handle instead
    // of the target address.
    first->OnStep([this] { second->Kill(); });
    Step(1.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(second->IsActive());
}

TEST_F(TweenKillDuringUpdateTest, KillingItselfInOnStepSkipsOnComplete) {
    // The final step comes before completion, so a tween that kills itself there has reached its
    // end value but must not report completion. Its neighbour is unaffected and logs both of its
    // entries.
    first->OnStep([this] { first->Kill(); }).OnComplete([this] { log.push_back("first complete"); });
    Step(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"second step", "second complete"}));
}

TEST_F(TweenKillDuringUpdateTest, DestroyingTheOtherTargetInACallbackStopsItsTween) {
    // Dropping the last owner of the token here requires liveness to be checked when second's turn
    // comes, not just once at the start of Update.
    first->OnComplete([this] { otherToken.reset(); });
    Step(1.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(other, 0.0f);
}

TEST_F(TweenTest, TweenCreatedInOnCompleteStartsOnTheNextUpdate) {
    TweenHandle follow;
    FloatTo(10.0f, 0.5f)->SetEase(Ease::Linear).OnComplete([&] {
        EXPECT_FALSE(tweens.IsTweening(&value));  // the finished one no longer counts
        follow = FloatTo(0.0f, 1.0f);
        follow->SetEase(Ease::Linear);
        EXPECT_TRUE(tweens.IsTweening(&value));
    });
    // Runs 0.5 s past the end of the first tween. That leftover is not passed on to the follow-up.
    Step(1.0f);
    ASSERT_TRUE(follow);
    EXPECT_EQ(value, 10.0f);  // the follow-up has not moved in the Update that created it
    EXPECT_EQ(tweens.activeCount(), 1u);
    Step(0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);  // started from 10, the value when it was created
}

TEST_F(TweenTest, TweenCreatedAndKilledInTheSameUpdateNeverRuns) {
    FloatTo(10.0f, 0.5f)->OnComplete([&] {
        // With zero duration this tween would complete on the next Update if it survived, so any
        // leak ends up in the log.
        FloatTo(-5.0f, 0.0f)->OnComplete([this] { log.push_back("created"); });
        // Exactly 1: the new tween counts although it has not run yet, and the finished one that
        // is calling back does not.
        EXPECT_EQ(tweens.Kill(&value), 1);
    });
    Step(1.0f);
    // The new tween could not have run before this Update, so the first Step alone would prove
    // nothing.
    Step(1.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, ChainOfTweensEachCreatedInTheLastOnComplete) {
    // The callbacks hold hop by reference, so it has to stay in scope for as long as the chain is
    // being stepped.
    std::function<void(int)> hop = [&](int remaining) {
        if (remaining == 0) return;
        FloatTo(static_cast<float>(remaining), 0.1f)->OnComplete([&, remaining] { hop(remaining - 1); });
    };
    hop(3);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        // Each Step is ten times a tween's duration, yet the chain advances one link per Update:
        // 3, 2, 1. After that hop(0) creates nothing and the value stays at 1.
        Step(1.0f);
        seen.push_back(value);
    }
    EXPECT_EQ(seen, (std::vector<float>{3, 2, 1, 1}));
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, ExpiredLivenessTokenDiesSilently) {
    auto tween = FloatTo(10.0f, 0.5f);
    tween->OnStep([this] { log.push_back("step"); }).OnComplete([this] { log.push_back("complete"); });
    token.reset();
    // Both queries notice the expired token at once, before any Update has had a chance to clean
    // up.
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FALSE(tweens.IsTweening(&value));
    Step(1.0f);
    EXPECT_EQ(sets, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, TargetAlreadyGoneIsNeverRead) {
    token.reset();
    bool read = false;
    // The token is already null when To is called, the moment at which a live target's start value
    // would be read. Zero duration makes the tween finish on the next Update if it were wrongly
    // accepted.
    auto tween = tweens.To(
        &value, token,
        [&] {
            read = true;
            return value;
        },
        [this](float v) { value = v; }, 1.0f, 0.0f);
    Step(1.0f);
    EXPECT_FALSE(read);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, ScaledAndUnscaledTweensFollowTheirOwnClock) {
    struct Case {
        float scaled, unscaled, expectScaled, expectUnscaled;
    };
    // The first case is a paused game: scaled time stands still while the unscaled tween covers
    // half its second and reaches 5. The second case is the reverse, and the third moves both by
    // different amounts.
    for (const Case& c :
         {Case{0.0f, 0.5f, 0.0f, 5.0f}, Case{0.5f, 0.0f, 5.0f, 0.0f}, Case{0.25f, 0.75f, 2.5f, 7.5f}}) {
        // A new manager for each case, because these tweens are left unfinished and their
        // callbacks refer to variables that end with the iteration.
        TweenManager manager;
        float scaled = 0.0f, unscaled = 0.0f;
        manager
            .To(
                &scaled, token, [&] { return scaled; }, [&](float v) { scaled = v; }, 10.0f, 1.0f)
            ->SetEase(Ease::Linear);
        manager
            .To(
                &unscaled, token, [&] { return unscaled; }, [&](float v) { unscaled = v; }, 10.0f, 1.0f)
            ->SetEase(Ease::Linear)
            .SetUnscaled(true);
        manager.Update(c.scaled, c.unscaled);
        EXPECT_FLOAT_EQ(scaled, c.expectScaled) << c.scaled << "/" << c.unscaled;
        EXPECT_FLOAT_EQ(unscaled, c.expectUnscaled) << c.scaled << "/" << c.unscaled;
    }
}

TEST_F(TweenTest, ZeroOrNegativeDurationCompletesOnTheNextUpdateEvenWithoutTime) {
    for (float duration : {0.0f, -1.0f}) {
        value = 0.0f;
        log.clear();
        FloatTo(3.0f, duration)
            ->SetLoops(-1)  // no repetitions to loop through
            .OnStep([this] { log.push_back("step"); })
            .OnComplete([this] { log.push_back("complete"); });
        // Even without a duration nothing is written at creation; the jump to 3 waits for an
        // Update, though one with a delta of 0 is enough.
        EXPECT_EQ(value, 0.0f);
        Step(0.0f);
        EXPECT_EQ(value, 3.0f) << duration;
        EXPECT_EQ(log, (std::vector<std::string>{"step", "complete"})) << duration;
        EXPECT_EQ(tweens.activeCount(), 0u);
    }
}

TEST_F(TweenTest, AnimatesVectorsAndColours) {
    Vector2 position{0, 0};
    Vector3 scale = Vector3::One();
    Color tint = Color::Clear();
    tweens
        .To(
            &position, token, [&] { return position; }, [&](Vector2 v) { position = v; }, Vector2{10, -4},
            1.0f)
        ->SetEase(Ease::Linear);
    tweens
        .To(
            &scale, token, [&] { return scale; }, [&](Vector3 v) { scale = v; }, Vector3{1.35f, 1.35f, 1},
            1.0f)
        ->SetEase(Ease::Linear);
    tweens
        .To(
            &tint, token, [&] { return tint; }, [&](Color c) { tint = c; }, Color::White(), 1.0f)
        ->SetEase(Ease::Linear);
    // Halfway, each component is interpolated separately: scale.x is 1 + 0.35 * 0.5 = 1.175, while
    // scale.z starts and ends at 1 and must not drift.
    Step(0.5f);
    EXPECT_EQ(position, (Vector2{5, -2}));
    EXPECT_NEAR(scale.x, 1.175f, 1e-6f);
    EXPECT_EQ(scale.z, 1.0f);
    EXPECT_EQ(tint, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    Step(0.5f);
    EXPECT_EQ(scale, (Vector3{1.35f, 1.35f, 1}));
    EXPECT_EQ(tint, Color::White());
}

TEST_F(TweenTest, CallbackMayReplaceItselfWhileRunning) {
    auto tween = FloatTo(1.0f, 1.0f);
    // The assignment inside replaces the very function that is executing, so the manager has to
    // keep the running one intact until it returns. The replacement is first called on the next
    // Update.
    tween->OnStep([this, tween] {
        log.push_back("first");
        tween->OnStep([this] { log.push_back("second"); });
    });
    Step(0.25f);
    Step(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TweenTest, FinishedTweensFreeWhatTheirCallbacksCaptured) {
    // The owner holds the handle and the callback holds the owner: a cycle unless the tween lets go.
    auto owner = std::make_shared<int>(0);
    auto completes = FloatTo(1.0f, 0.1f);
    completes->OnComplete([owner] {});
    auto killed = FloatTo(1.0f, 1.0f);
    killed->OnStep([owner] {});
    killed->Kill();
    // The local owner plus one copy in each callback. The killed tween still holds its copy here;
    // the next Update is what releases it.
    EXPECT_EQ(owner.use_count(), 3);
    Step(1.0f);
    // Both handles are still in scope, so the captures were released by the tweens ending and not
    // by the handles going away.
    EXPECT_EQ(owner.use_count(), 1);
}

TEST_F(TweenTest, DestroyingTheManagerFreesCallbacksOfRunningTweens) {
    auto owner = std::make_shared<int>(0);
    TweenHandle handle;
    {
        TweenManager manager;
        handle = manager.To(
            &value, token, [this] { return value; }, [owner](float) {}, 1.0f, 1.0f);
        handle->OnStep([owner] {});
        // The local owner, the setter and the step callback hold one reference each.
        EXPECT_EQ(owner.use_count(), 3);
    }
    // The handle outlives the manager, but the setter and the callback are gone, and the tween
    // reports itself inactive.
    EXPECT_EQ(owner.use_count(), 1);
    EXPECT_FALSE(handle->IsActive());
}

TEST_F(TweenTest, UpdateFromInsideACallbackIsRefused) {
    // The exception is caught inside the callback, so the outer Update carries on normally.
    FloatTo(1.0f, 1.0f)->OnStep([this] { EXPECT_THROW(Step(0.1f), std::logic_error); });
    Step(0.1f);
    // 1 - 0.9^2 = 0.19. Had the nested call counted, the tween would be at 0.2 and the value
    // already 0.36.
    EXPECT_NEAR(value, 0.19f, 1e-5f);  // only the outer Update moved it: OutQuad at 0.1
    Step(0.1f);                        // and the manager still works afterwards
    EXPECT_NEAR(value, 0.36f, 1e-5f);
}

}  // namespace
}  // namespace engine
