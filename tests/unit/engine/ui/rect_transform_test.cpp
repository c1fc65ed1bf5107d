/*
 * Checks how anchors, pivot, position, size and scale turn into rects, and how the canvas scaler
 * picks its pixels per unit. Most tests build an object under the fixture's canvas, set its fields
 * or load them from a JSON template, and read the rect back at once. Inputs are in canvas units
 * with y up, while screen rects are in pixels with y down, so expected values are halved and
 * flipped. The scaler's matching cases need no canvas and call ScaleFor directly.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

struct RectCase {
    const char* name;
    // sizeDelta is added to the span between the anchors: it is the whole size where they
    // coincide, and a negative value insets a stretched rect.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // screen pixels on a 540x960 screen at half scale
};

class RectTransformTest : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectTransformTest, PlacesTheRectOnTheScreen) {
    const RectCase& c = GetParam();
    GameObject* object = CreateUiObject("Box", canvas_->transform());
    auto* rect = RectOf(object);
    rect->anchorMin = c.anchorMin;
    rect->anchorMax = c.anchorMax;
    rect->pivot = c.pivot;
    rect->anchoredPosition = c.anchoredPosition;
    rect->sizeDelta = c.sizeDelta;
    const Rect r = rect->screenRect();
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.width, c.expected.width);
    EXPECT_FLOAT_EQ(r.height, c.expected.height);
}

// MovedUp: (100, 200) units are 50 px right and 100 px up, so the centre goes from (270, 480) to
// (320, 380), and taking off half of 100 x 50 gives (270, 355). StretchedWithInset: 1080 - 100 =
// 980 units are 490 px, centred with 25 px left on either side.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectTransformTest,
    ::testing::Values(
        RectCase{
            "Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
        RectCase{"MovedUpIsHigherOnScreen",
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {100, 200},
                 {200, 100},
                 {270, 355, 100, 50}},
        RectCase{"TopLeftCorner", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 120}, {0, 0, 150, 60}},
        RectCase{"BottomRightCorner", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {300, 120}, {390, 900, 150, 60}},
        RectCase{"StretchedFull", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
        RectCase{
            "StretchedWithInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {25, 50, 490, 860}},
        RectCase{"TopBarStretchedAcross", {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {0, 160}, {0, 20, 540, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, OffsetsAreAViewOfPositionAndSize) {
    auto* rect = RectOf(CreateUiObject("Box", canvas_->transform()));
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->SetOffsetMin({10, 20});
    rect->SetOffsetMax({-30, -40});
    // Read after both setters have run, so setting the upper corner must not have shifted the
    // lower one.
    EXPECT_EQ(rect->offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rect->offsetMax(), (Vector2{-30, -40}));
    const Rect r = rect->rect();  // local units: the canvas is 1080 x 1920
    EXPECT_FLOAT_EQ(r.width, 1080 - 10 - 30);
    EXPECT_FLOAT_EQ(r.height, 1920 - 20 - 40);
}

TEST_F(UiFixture, TemplatesMayGiveOffsetsInsteadOfSize) {
    GameObject* object = Build(R"({"name": "Panel", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [40, 0], "offsetMax": [-40, -100]}]})");
    // In pixels the insets are 20 at the left and right and 50 at the top, none at the bottom: 540
    // - 40 = 500 wide, 960 - 50 = 910 high.
    const Rect r = RectOf(object)->screenRect();
    EXPECT_FLOAT_EQ(r.x, 20);
    EXPECT_FLOAT_EQ(r.y, 50);
    EXPECT_FLOAT_EQ(r.width, 500);
    EXPECT_FLOAT_EQ(r.height, 910);
}

TEST_F(UiFixture, LocalScaleScalesAroundThePivotAndDownTheTree) {
    GameObject* parent = Ui("Parent", nullptr, {0, 0}, {400, 400});
    GameObject* child = Ui("Child", parent, {100, 0}, {100, 100});
    // Set after the child exists, so the child's rect has to pick up a later change further up the
    // tree.
    RectOf(parent)->localScale = {2, 2, 1};
    const Rect r = RectOf(child)->screenRect();
    // The child's centre moves 100 units * 2 * 0.5 px right of the screen centre; size 100 units * 2 * 0.5.
    EXPECT_FLOAT_EQ(r.x + r.width / 2, 270 + 100);
    EXPECT_FLOAT_EQ(r.width, 100);
}

TEST_F(UiFixture, DumpGivesTheDocumentedKeys) {
    GameObject* object = Ui("Box", nullptr, {0, 0}, {200, 100});
    Json state = Json::object();
    RectOf(object)->DumpState(state);
    EXPECT_EQ(state["anchoredPosition"], Json::array({0.0, 0.0}));
    EXPECT_EQ(state["scale"], Json::array({1.0, 1.0, 1.0}));
    // The dumped rect is in screen pixels, unlike the position, which stays in canvas units: 200 x
    // 100 units become 100 x 50.
    EXPECT_EQ(state["rect"], Json::array({220.0, 455.0, 100.0, 50.0}));
}

struct ScaleCase {
    int width, height;
    // 0 follows the width, 1 the height; values between blend the two.
    float match;
    float expected;
};

class CanvasScalerTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScalerTest, MatchesTheReferenceToTheScreen) {
    CanvasScaler scaler;
    scaler.matchWidthOrHeight = GetParam().match;
    EXPECT_NEAR(scaler.ScaleFor(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)),
                GetParam().expected, 1e-4);
}

// For 1080x960 the width ratio is 1 and the height ratio 0.5. Halfway between them is the
// geometric mean, sqrt(1 * 0.5) = 0.7071, not the average of 0.75.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalerTest,
                         ::testing::Values(ScaleCase{1080, 1920, 0.5f, 1}, ScaleCase{540, 960, 0.5f, 0.5f},
                                           ScaleCase{540, 960, 0, 0.5f},
                                           // Wider than the reference: width-matching scales by width only.
                                           ScaleCase{1080, 960, 0, 1}, ScaleCase{1080, 960, 1, 0.5f},
                                           ScaleCase{1080, 960, 0.5f, 0.70710677f}));

TEST_F(UiFixture, ConstantPixelSizeUsesItsFactor) {
    auto* scaler = canvas_->GetComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2;
    GameObject* box = Ui("Box", nullptr, {0, 0}, {10, 10});
    // 10 units at factor 2, whatever the screen size.
    EXPECT_FLOAT_EQ(RectOf(box)->screenRect().width, 20);
}

TEST_F(UiFixture, ScaleModeIsReadByName) {
    GameObject* object = Build(R"({"name": "Scaled", "components": [{"type": "RectTransform"},
        {"type": "CanvasScaler", "uiScaleMode": "ConstantPixelSize"}]})");
    EXPECT_EQ(object->GetComponent<CanvasScaler>()->uiScaleMode, ScaleMode::ConstantPixelSize);
    try {
        Build(
            R"({"name": "Bad", "components": [{"type": "RectTransform"}, {"type": "CanvasScaler", "uiScaleMode": "Huge"}]})");
        // FAIL records the failure and returns from the test, so the handler below does not
        // swallow it.
        FAIL() << "an unknown scale mode was accepted";
    } catch (const AssetError& e) {
        // The message has to name both the field and the rejected value, so that whoever wrote the
        // template can find the mistake.
        EXPECT_NE(std::string(e.what()).find("uiScaleMode"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Huge"), std::string::npos) << e.what();
    }
}

}  // namespace
