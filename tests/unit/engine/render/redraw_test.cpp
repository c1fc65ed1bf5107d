/*
 * Checks that a frame is drawn only when its draw list differs from the last one, and that a list
 * used again carries nothing over. The tracker remembers between calls, so the order of the frames
 * in a test matters: a change is reported once, and the next unchanged frame reports none.
 */
#include <gtest/gtest.h>

#include "engine/render/redraw_tracker.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

class RedrawTest : public UiFixture {
  protected:
    // As the window does it: one list built into frame after frame.
    bool FrameNeedsDraw() {
        // The frame runs before the list is built, so the list holds this frame's state, tween
        // steps included.
        Frame();
        UiSystem::Of(runtime_).BuildDrawList(scratch_);
        return tracker_.NeedsDraw(scratch_);
    }
    RedrawTracker tracker_;
    DrawList scratch_;
};

TEST_F(RedrawTest, AListBuiltAgainHoldsOnlyThisFrame) {
    GameObject* box = Ui("Box", nullptr, {0, 0}, {200, 200});
    box->AddComponent<Image>();
    Frame();
    DrawList fresh;
    UiSystem::Of(runtime_).BuildDrawList(fresh);

    // Starts equal to the fresh list and is then spoiled in its commands, size and clear colour,
    // so equality returns only if building resets each of them.
    DrawList stale = fresh;
    stale.commands.resize(stale.commands.size() + 3);
    stale.width = stale.height = 7;
    stale.clear = {1, 0, 1, 1};
    UiSystem::Of(runtime_).BuildDrawList(stale);
    EXPECT_EQ(stale, fresh) << "nothing of the list handed in is left";
}

TEST_F(RedrawTest, OnlyFramesThatChangeAreDrawn) {
    GameObject* box = Ui("Box", nullptr, {0, 0}, {200, 200});
    auto* image = box->AddComponent<Image>();
    EXPECT_TRUE(FrameNeedsDraw()) << "the first frame";
    EXPECT_FALSE(FrameNeedsDraw()) << "nothing changed";

    image->color = {1, 0, 0, 1};  // a property written straight into the field
    EXPECT_TRUE(FrameNeedsDraw());
    EXPECT_FALSE(FrameNeedsDraw());

    DOScale(box->transform(), {2, 2, 1}, 0.1f);
    int drawn = 0;
    // The twelve frames must outlast the 0.1 s tween, since the check after the loop expects
    // stillness.
    for (int i = 0; i < 12; ++i) drawn += FrameNeedsDraw() ? 1 : 0;
    EXPECT_GE(drawn, 5) << "every step of the tween is drawn";
    EXPECT_FALSE(FrameNeedsDraw()) << "and nothing after it ends";

    Ui("Row", nullptr, {0, 300}, {100, 100})->AddComponent<Image>();
    EXPECT_TRUE(FrameNeedsDraw()) << "a new graphic";
    box->SetActive(false);
    EXPECT_TRUE(FrameNeedsDraw()) << "a graphic hidden";
    tracker_.ForceRedraw();
    EXPECT_TRUE(FrameNeedsDraw()) << "the window asked (exposed, resized)";
}

}  // namespace
