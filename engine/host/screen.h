#pragma once

#include "engine/core/math.h"

namespace engine {

// What the app can read and set about the screen and the frame pacing.
struct ScreenState {
    int width = 540;
    int height = 960;
    // Safe area in pixels, origin at the bottom left (y is the height of the bottom strip).
    Rect safeArea{0, 0, 540, 960};
    bool fullScreen = false;
    int sleepTimeout = -2;  // -1: never sleep; -2: the system setting
    int targetFrameRate = -1;
    bool hasFocus = true;
};

// The current runtime's screen, in the shape the app expects.
struct Screen {
    static constexpr int NeverSleep = -1;
    static int width();
    static int height();
    static Rect safeArea();
    static void SetResolution(int width, int height, bool fullScreen);
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
};

struct Application {
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
