#include <gtest/gtest.h>

#include "engine/ui/layout.h"
#include "engine/ui/orientation_layout.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

// The canvas scaler's Expand mode: never smaller than the reference on either axis.
struct ExpandCase {
    int width, height;
    float scale;  // pixels per canvas unit
};

class ExpandTest : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandTest, ScalesByTheTighterAxis) {
    CanvasScaler scaler;
    scaler.screenMatchMode = ScreenMatchMode::Expand;
    const ExpandCase& c = GetParam();
    const float scale = scaler.ScaleFor(static_cast<float>(c.width), static_cast<float>(c.height));
    EXPECT_NEAR(scale, c.scale, 1e-4);
    EXPECT_GE(static_cast<float>(c.width) / scale, 1080 - 0.01f);
    EXPECT_GE(static_cast<float>(c.height) / scale, 1920 - 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ExpandTest,
                         ::testing::Values(ExpandCase{540, 960, 0.5f},            // the reference's shape
                                           ExpandCase{1080, 607, 607.0f / 1920},  // landscape: full height
                                           ExpandCase{360, 560, 560.0f / 1920},   // the smallest window
                                           ExpandCase{1080, 2400, 1.0f},          // tall: full width
                                           ExpandCase{960, 960, 0.5f}));

// The orientation group on a ConstantPixelSize canvas of scale 1, so rects read as units.
class OrientationLayoutTest : public UiFixture {
  protected:
    void SetUp() override {
        auto* scaler = canvas_->GetComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
        scaler->scaleFactor = 1;
    }
    // A group filling a screen of the size, with a top block 400 tall (preferred width 500)
    // and a bottom block 300 tall (no preferred width).
    void Build(int width, int height) {
        SetScreen(width, height);
        GameObject* body = Ui("Body", nullptr, {0, 0}, {0, 0});
        RectOf(body)->anchorMin = {0, 0};
        RectOf(body)->anchorMax = {1, 1};
        group_ = body->AddComponent<OrientationLayoutGroup>();
        group_->rowFromWidth = 1000;
        group_->childAlignment = TextAnchor::MiddleCenter;
        top_ = Ui("Top", body, {0, 0}, {0, 400});
        auto* topSize = top_->AddComponent<LayoutElement>();
        topSize->preferredWidth = 500;
        topSize->preferredHeight = 400;
        bottom_ = Ui("Bottom", body, {0, 0}, {0, 300});
    }
    OrientationLayoutGroup* group_ = nullptr;
    GameObject* top_ = nullptr;
    GameObject* bottom_ = nullptr;
};

TEST_F(OrientationLayoutTest, NarrowIsAColumnFromTopToBottom) {
    Build(600, 1000);
    EXPECT_EQ(RectOfObject(top_), (Rect{0, 0, 600, 400})) << "full width, at the top";
    EXPECT_EQ(RectOfObject(bottom_), (Rect{0, 700, 600, 300})) << "full width, at the bottom";
}

TEST_F(OrientationLayoutTest, AColumnTooShortOverlapsItsChildrenRatherThanLeave) {
    Build(600, 500);
    EXPECT_EQ(RectOfObject(top_).y, 0);
    EXPECT_EQ(RectOfObject(bottom_), (Rect{0, 200, 600, 300})) << "the last still ends at the bottom";
}

TEST_F(OrientationLayoutTest, WideIsARowOfCentredCells) {
    Build(1600, 800);
    // Two cells of 800: the top block at its preferred 500, centred; the bottom one fills its cell.
    EXPECT_EQ(RectOfObject(top_), (Rect{150, 200, 500, 400}));
    EXPECT_EQ(RectOfObject(bottom_), (Rect{800, 250, 800, 300}));
}

TEST_F(OrientationLayoutTest, TheSwitchFollowsTheWidthAsTheWindowIsResized) {
    Build(999, 800);
    EXPECT_EQ(RectOfObject(bottom_).x, 0) << "just below the switch: a column";
    SetScreen(1000, 800);
    EXPECT_EQ(RectOfObject(bottom_).x, 500) << "at the switch: a row";
    SetScreen(600, 1000);
    EXPECT_EQ(RectOfObject(bottom_), (Rect{0, 700, 600, 300})) << "narrow again: back to a column";
}

}  // namespace
