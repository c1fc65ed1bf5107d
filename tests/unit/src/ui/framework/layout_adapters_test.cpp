/*
 * Checks three adapters that fit a scene to the screen: one insets a panel to the safe area, one
 * shows a banner on tall screens and one picks a camera size. Each test sets the simulated screen
 * first, then adds the adapter and runs frames, because the adapters do their work in frames and
 * not when they are added. The parameterised tests keep their screens and expected results in
 * tables, with rows on or close to the thresholds.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/ads_test_support.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_types.h"
#include "support/runtime_fixture.h"
#include "ui/framework/layout_adapters.h"

using namespace engine;

namespace {

void SetScreen(Runtime& runtime, int width, int height, Rect safe) {
    runtime.screen().width = width;
    runtime.screen().height = height;
    runtime.screen().safeArea = safe;
}

// ---- safe area ----------------------------------------------------------------------------------

struct SafeCase {
    const char* name;
    int width, height;
    Rect safe;  // origin at the bottom left
    // Height of the canvas in layout units; pixel strips are scaled by referenceHeight / height
    // before they are compared.
    float referenceHeight;
    float bottomUnits, topUnits;
    friend void PrintTo(const SafeCase& c, std::ostream* out) { *out << c.name; }
};

// The fixture serves both TEST_P and TEST_F. Only the TEST_P body may call GetParam(), since a
// TEST_F test has no parameter set.
class SafeAreaTest : public test_support::RuntimeTest, public ::testing::WithParamInterface<SafeCase> {
  protected:
    SafeAreaTest() { RegisterUiTypes(TypeRegistry::Instance()); }
};

TEST_P(SafeAreaTest, InsetsThePanelVerticallyInReferenceUnits) {
    const SafeCase& c = GetParam();
    SetScreen(runtime(), c.width, c.height, c.safe);
    GameObject* canvas = CreateUiObject("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>()->referenceResolution = {1080, c.referenceHeight};
    GameObject* panel = CreateUiObject("Panel", canvas->transform());
    RectTransform* rect = RectOf(panel);
    rect->StretchToParent();
    // The horizontal offsets start at non-zero, unequal values, so an adapter that reset or
    // mirrored them would be caught below.
    rect->SetOffsetMin({12, 0});
    rect->SetOffsetMax({-7, 0});
    auto* safeArea = panel->AddComponent<MySafeArea>();

    Frame();  // the adapter acts on its first frame
    EXPECT_FLOAT_EQ(safeArea->bottomUnits, c.bottomUnits);
    EXPECT_FLOAT_EQ(safeArea->topUnits, c.topUnits);
    EXPECT_FLOAT_EQ(rect->offsetMin().y, c.bottomUnits);
    // The top inset is negative because offsetMax is measured from the parent's top right corner,
    // and moving inwards means going down.
    EXPECT_FLOAT_EQ(rect->offsetMax().y, -c.topUnits);
    EXPECT_FLOAT_EQ(rect->offsetMin().x, 12) << "horizontal insets are left alone";
    EXPECT_FLOAT_EQ(rect->offsetMax().x, -7);
}

// The first row leaves 50 px below and 2400 - 50 - 2250 = 100 px above. At 1920 / 2400 = 0.8 units
// per pixel that gives 40 and 80. The small window has a 60 px top strip at 2 units per pixel,
// hence 120, and the last row has a scale of one.
INSTANTIATE_TEST_SUITE_P(
    Screens, SafeAreaTest,
    ::testing::Values(SafeCase{"NotchAndGestureBar", 1080, 2400, {0, 50, 1080, 2250}, 1920, 40, 80},
                      SafeCase{"NoStrips", 1080, 1920, {0, 0, 1080, 1920}, 1920, 0, 0},
                      SafeCase{"SmallWindowWithTopStrip", 540, 960, {0, 0, 540, 900}, 1920, 0, 120},
                      SafeCase{"OtherReferenceHeight", 1080, 2400, {0, 50, 1080, 2250}, 2400, 50, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// The insets are computed once and kept until ApplyVerticalSafeArea() is called, so code that
// changes the safe area must call it again. The scaler keeps its default resolution here, and the
// expected 40 and 80 rely on a reference height of 1920.
TEST_F(SafeAreaTest, ReappliesOnRequestAfterTheSafeAreaChanged) {
    SetScreen(runtime(), 1080, 2400, {0, 0, 1080, 2400});
    GameObject* canvas = CreateUiObject("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    GameObject* panel = CreateUiObject("Panel", canvas->transform());
    RectOf(panel)->StretchToParent();
    auto* safeArea = panel->AddComponent<MySafeArea>();
    Frame();
    EXPECT_FLOAT_EQ(safeArea->topUnits, 0);

    runtime().screen().safeArea = {0, 50, 1080, 2250};
    Frame();
    EXPECT_FLOAT_EQ(safeArea->topUnits, 0) << "a change is not followed by itself";
    safeArea->ApplyVerticalSafeArea();
    EXPECT_FLOAT_EQ(safeArea->bottomUnits, 40);
    EXPECT_FLOAT_EQ(RectOf(panel)->offsetMax().y, -80);
}

// Without a scaler there is no reference height to convert with. Exactly one error is expected,
// and it must carry the object's path so the panel can be found in the scene.
TEST_F(SafeAreaTest, WithoutACanvasScalerItSaysSoAndLeavesThePanel) {
    GameObject* panel = CreateUiObject("Panel", nullptr);
    panel->AddComponent<MySafeArea>();
    Frame();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("CanvasScaler"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find("/Panel"), std::string::npos) << errors_[0];
}

// ---- banner on tall screens ---------------------------------------------------------------------

struct RatioCase {
    const char* name;
    int width, height;
    bool banner;
    friend void PrintTo(const RatioCase& c, std::ostream* out) { *out << c.name; }
};

class BannerRatioTest : public ads_test::AdsTest, public ::testing::WithParamInterface<RatioCase> {
  protected:
    // The ads start-up is completed before the test body, so whether the banner shows depends on
    // the screen ratio alone.
    BannerRatioTest() {
        mgr->OnInit();
        network->Initialized();
    }
};

TEST_P(BannerRatioTest, ShowsTheBannerOnlyAboveOnePointSeven) {
    const RatioCase& c = GetParam();
    SetScreen(runtime(), c.width, c.height,
              {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
    GameObject::Create("Adapter")->AddComponent<ScreenRatioShowBanner>();
    Frames(2);
    // An exact count also catches an adapter that shows the banner again on the second frame.
    EXPECT_EQ(network->Count("banner-show"), c.banner ? 1 : 0);
}

// The ratio is height / width and the limit itself is excluded: 1920 / 1080 = 1.78 shows the
// banner, while 1700 / 1000 and 17 / 10 are both 1.7 and do not. The two sizes guard the
// comparison against rounding at the limit.
INSTANTIATE_TEST_SUITE_P(Ratios, BannerRatioTest,
                         ::testing::Values(RatioCase{"Phone178", 1080, 1920, true},
                                           RatioCase{"Tablet133", 1536, 2048, false},
                                           RatioCase{"Exactly17", 1000, 1700, false},
                                           RatioCase{"Exactly17Small", 10, 17, false},
                                           RatioCase{"Tall222", 1080, 2400, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- camera size --------------------------------------------------------------------------------

struct CameraCase {
    const char* name;
    int width, height;
    float size;
    friend void PrintTo(const CameraCase& c, std::ostream* out) { *out << c.name; }
};

class CameraSizeTest : public test_support::RuntimeTest, public ::testing::WithParamInterface<CameraCase> {};

// The ratio has to be a floating-point division. In integers 1920 / 1080 would be 1, and the
// normal phone would wrongly get the tablet size.
TEST_P(CameraSizeTest, PicksTheSizeByTheRealRatio) {
    const CameraCase& c = GetParam();
    SetScreen(runtime(), c.width, c.height,
              {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
    // The adapter is given no reference to the camera, so the camera has to exist before the
    // adapter's first frame.
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->orthographicSize = 9.6f;
    auto* adapter = GameObject::Create("Scaler")->AddComponent<CameraScaleOthor>();
    adapter->_tallSize = 12;
    adapter->_tabletSize = 7.2f;
    adapter->ratioNormal = 1.8f;
    adapter->ratioTablet = 1.5f;
    Frame();
    EXPECT_FLOAT_EQ(camera->orthographicSize, c.size);
}

INSTANTIATE_TEST_SUITE_P(Ratios, CameraSizeTest,
                         ::testing::Values(CameraCase{"Tall", 1080, 2400, 12},
                                           CameraCase{"Normal", 1080, 1920, 9.6f},
                                           CameraCase{"Tablet", 1536, 2048, 7.2f},
                                           CameraCase{"AtTheTabletThreshold", 1000, 1500, 7.2f},
                                           CameraCase{"JustAboveTheTallThreshold", 1000, 1801, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
