#include <gtest/gtest.h>

#include "engine/host/screen.h"

using namespace engine;

namespace {

// A window keeps the app's resolution cap: wider drawables are shown at the cap's width with
// the height scaled in integer arithmetic; narrower ones at their own size.
struct CapCase {
    int cap;
    int width, height;
    int shownWidth, shownHeight;
};

class ScreenCapTest : public ::testing::TestWithParam<CapCase> {};

TEST_P(ScreenCapTest, WiderThanTheCapIsBroughtDown) {
    const CapCase& c = GetParam();
    ScreenState screen;
    screen.resolutionCap = c.cap;
    const ScreenSize shown = CappedScreenSize(screen, c.width, c.height);
    EXPECT_EQ(shown.width, c.shownWidth);
    EXPECT_EQ(shown.height, c.shownHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ScreenCapTest,
    ::testing::Values(CapCase{1080, 1920, 1080, 1080, 607}, CapCase{1080, 2560, 1440, 1080, 607},
                      CapCase{1080, 1081, 2000, 1080, 1998}, CapCase{1080, 1080, 1920, 1080, 1920},
                      CapCase{1080, 540, 960, 540, 960}, CapCase{0, 3840, 2160, 3840, 2160}));

TEST(FitScreen, TheSafeAreaKeepsItsPlace) {
    ScreenState screen;
    screen.width = 2000;
    screen.height = 1000;
    screen.safeArea = {0, 100, 2000, 800};
    FitScreen(screen, 1000, 500);
    EXPECT_EQ(screen.width, 1000);
    EXPECT_EQ(screen.safeArea.y, 50);
    EXPECT_EQ(screen.safeArea.height, 400);
}

}  // namespace
