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
    // A window: the widest the app asked its resolution to be (0: the window's own size),
    // and whether the window covers the whole display.
    int resolutionCap = 0;
    bool windowFullScreen = false;
    int sleepTimeout = -2;  // -1: never sleep; -2: the system setting
    int targetFrameRate = -1;
    bool hasFocus = true;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The screen a window of `width` x `height` drawable pixels shows: the whole drawable, or,
// when it is wider than the app's resolution cap, the cap's width with the height scaled in
// integer arithmetic (the window scales that picture up).
ScreenSize CappedScreenSize(const ScreenState& screen, int width, int height);
// Sets the screen's size, keeping the safe area's place relative to the screen.
void FitScreen(ScreenState& screen, int width, int height);

// The current runtime's screen, in the shape the app expects.
struct Screen {
    static constexpr int NeverSleep = -1;
    static int width();
    static int height();
    static Rect safeArea();
    // In a window the resolution is a cap: the window draws at most `width` pixels across
    // and scales the picture to its size.
    static void SetResolution(int width, int height, bool fullScreen);
    // A window goes to or leaves full screen (the next frame).
    static void SetWindowFullScreen(bool on);
    static bool windowFullScreen();
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
};

struct Application {
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
