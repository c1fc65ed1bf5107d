/*
 * Drives a Slider with simulated presses and moves, then checks its value, the rects it positions
 * and the change events. SetUp builds the object tree, hands the fill and handle rects to slider_
 * and subscribes a listener that appends to values, which is where the tests look for events. The
 * parameterised test replays one drag per DragCase, while the plain tests cover a tap, a grab of
 * the handle and calls that change nothing.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

// A slider 800 units (400 px) wide centred on the screen: its slide area runs from x=70 to 470.
class SliderTest : public UiFixture {
  protected:
    void SetUp() override {
        GameObject* object = Ui("Volume", nullptr, {0, 0}, {800, 60});
        object->AddComponent<Image>();
        GameObject* area = Ui("Fill Area", object, {0, 0}, {0, 0});
        RectOf(area)->StretchToParent();
        GameObject* fill = Ui("Fill", area, {0, 0}, {0, 0});
        RectOf(fill)->StretchToParent();
        // The fill stretches over the slider, so it is taken out of raycasts to keep it from
        // catching the presses.
        fill->AddComponent<Image>()->raycastTarget = false;
        GameObject* slideArea = Ui("Handle Slide Area", object, {0, 0}, {0, 0});
        RectOf(slideArea)->StretchToParent();
        GameObject* handle = Ui("Handle", slideArea, {0, 0}, {40, 80});
        handle->AddComponent<Image>();
        slider_ = object->AddComponent<Slider>();
        slider_->fillRect = RectOf(fill);
        slider_->handleRect = RectOf(handle);
        slider_->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }
    Slider* slider_ = nullptr;
    std::vector<float> values;
};

struct DragCase {
    const char* name;
    float minValue, maxValue;
    bool wholeNumbers;
    float pressX, dragToX;
    float expected;
};

class SliderDragTest : public SliderTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SliderDragTest, MapsThePointerOverTheSlideArea) {
    const DragCase& c = GetParam();
    slider_->minValue = c.minValue;
    slider_->maxValue = c.maxValue;
    slider_->wholeNumbers = c.wholeNumbers;
    // Set after the range, so the handle starts at the left end, centred on x=70 and reaching only
    // from 60 to 80. The presses in the table all land outside it, so no grab offset enters the
    // results.
    slider_->SetValueWithoutNotify(c.minValue);
    Down({c.pressX, 480});
    Move({(c.pressX + c.dragToX) / 2, 480});
    Move({c.dragToX, 480});
    Up({c.dragToX, 480});
    EXPECT_NEAR(slider_->value, c.expected, 1e-4);
}

// The share of the track is (x - 70) / 400. 170 gives 0.25, so 25 of 100; 259 gives 0.4725, so
// 4.725 of 10, which rounds to 5. 520 and 10 give 1.125 and -0.15, which are clamped to the ends.
INSTANTIATE_TEST_SUITE_P(Drags, SliderDragTest,
                         ::testing::Values(DragCase{"ToTheMiddle", 0, 1, false, 100, 270, 0.5f},
                                           DragCase{"PastTheRightEnd", 0, 1, false, 300, 520, 1},
                                           DragCase{"PastTheLeftEnd", 0, 1, false, 300, 10, 0},
                                           DragCase{"ScaledRange", 0, 100, false, 400, 170, 25},
                                           DragCase{"WholeNumbers", 0, 10, true, 400, 259, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SliderTest, APressJumpsAndTheFillFollows) {
    Tap(Vector2{370, 480});  // three quarters along
    EXPECT_NEAR(slider_->value, 0.75f, 1e-4);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_FLOAT_EQ(slider_->fillRect->anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(slider_->handleRect->anchorMin.x, 0.75f);
    EXPECT_NEAR(Centre(slider_->handleRect->gameObject()).x, 370, 0.01);
}

TEST_F(SliderTest, GrabbingTheHandleKeepsItsOffset) {
    slider_->SetValueWithoutNotify(0.5f);
    Down({278, 480});  // 8 px right of the handle's centre
    EXPECT_FLOAT_EQ(slider_->value, 0.5f) << "pressing the handle does not jump";
    // The 8 px offset is taken off the pointer: (378 - 8 - 70) / 400 = 0.75. Without it the value
    // would be 0.77.
    Move({378, 480});
    Up({378, 480});
    EXPECT_NEAR(slider_->value, 0.75f, 1e-4);
}

TEST_F(SliderTest, NoChangeNoEvent) {
    slider_->SetValueWithoutNotify(1);
    slider_->SetValue(1);
    slider_->SetValue(5);  // clamped to 1: no change
    EXPECT_TRUE(values.empty());
}

}  // namespace
