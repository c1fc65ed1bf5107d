/*
 * Checks that CreateDisplay gives a usable headless display both when asked for one and when no
 * window can be opened, with a logged warning only in the second case.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/runtime.h"
#include "engine/host/display.h"

using namespace engine;

namespace {

TEST(CreateDisplay, FallsBackToHeadlessWithOneWarningWhereThereIsNoVideoDevice) {
    // Set before CreateDisplay, so that SDL finds no real video device even on a desktop.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Runtime::Options options;
    options.echoLog = false;
    Runtime runtime(options);
    DisplayOptions window;
    window.headless = false;
    auto display = CreateDisplay(window);
    ASSERT_NE(display, nullptr);
    EXPECT_FALSE(display->windowed());
    EXPECT_EQ(runtime.log().count(LogLevel::Warning), 1);
    EXPECT_TRUE(display->PumpEvents(runtime));
}

TEST(CreateDisplay, HeadlessWhenAsked) {
    Runtime::Options options;
    options.echoLog = false;
    Runtime runtime(options);
    auto display = CreateDisplay(DisplayOptions{});
    EXPECT_FALSE(display->windowed());
    EXPECT_EQ(runtime.log().count(LogLevel::Warning), 0);
}

}  // namespace
