/*
 * Runs the UI tween helpers over simulated frames and checks the values they end on, how they are
 * killed and what becomes of them when their target is destroyed. Run moves time on in steps of a
 * sixtieth of a second, and the tests read the tweened fields straight after it.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

class UiTweensTest : public UiFixture {
  protected:
    void Run(double seconds) {
        // The small margin absorbs rounding in the summed steps, which could otherwise add a
        // frame: 0.25 s is 15 frames.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) Frame();
    }
};

TEST_F(UiTweensTest, EachTweenReachesItsEndValue) {
    GameObject* object = Ui("Box", nullptr, {0, 0}, {100, 100});
    auto* group = object->AddComponent<CanvasGroup>();
    auto* image = object->AddComponent<Image>();
    GameObject* other = Ui("Other", nullptr, {0, 0}, {100, 100});
    auto* otherImage = other->AddComponent<Image>();
    DOFade(group, 0.25f, 0.5f);
    DOFade(image, 0, 0.5f);
    DOColor(otherImage, {1, 0, 0, 1}, 0.5f);
    DOScale(object->transform(), {2, 2, 1}, 0.5f)->SetEase(Ease::Linear);
    DOAnchorPos(RectOf(other), {100, -50}, 0.5f);
    Run(0.25);
    // 1 + (2 - 1) * 0.5 = 1.5. One frame moves the scale by about 0.033, so the tolerance allows
    // for a frame either way.
    EXPECT_NEAR(RectOf(object)->localScale.x, 1.5f, 0.05f) << "linear: half way at half time";
    Run(0.3);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_FLOAT_EQ(image->color.a, 0);
    EXPECT_EQ(otherImage->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(RectOf(object)->localScale, (Vector3{2, 2, 1}));
    EXPECT_EQ(RectOf(other)->anchoredPosition, (Vector2{100, -50}));
}

TEST_F(UiTweensTest, KillTweensStopsOnlyThatTargetsTweens) {
    auto* a = Ui("A", nullptr, {0, 0}, {100, 100})->AddComponent<CanvasGroup>();
    auto* b = Ui("B", nullptr, {0, 0}, {100, 100})->AddComponent<CanvasGroup>();
    bool completed = false;
    DOFade(a, 0, 1)->OnComplete([&] { completed = true; });
    DOFade(b, 0, 1);
    Run(0.5);
    EXPECT_EQ(KillTweens(a), 1);
    const float stopped = a->alpha;
    // Together with the first half second this outlasts both one-second tweens, so a would have
    // reached 0 had it not been killed.
    Run(1);
    EXPECT_FLOAT_EQ(a->alpha, stopped);
    EXPECT_FALSE(completed) << "a killed tween never calls back";
    EXPECT_FLOAT_EQ(b->alpha, 0);
}

TEST_F(UiTweensTest, ATweenOfADestroyedObjectStops) {
    GameObject* object = Ui("Box", nullptr, {0, 0}, {100, 100});
    DOScale(object->transform(), {3, 3, 3}, 1);
    Destroy(object);
    Frame();
    // At most one frame of a one-second tween has passed, so the tween cannot have left the count
    // by finishing.
    EXPECT_EQ(runtime_.tweens().activeCount(), 0u);
}

}  // namespace
