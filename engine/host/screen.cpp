/*
 * Reads and writes the current runtime's ScreenState, with no copy held here. SetResolution
 * resizes through FitScreen, which rescales the safe area too; CappedScreenSize just computes a
 * size and leaves the state alone.
 */
#include "engine/host/screen.h"

#include "engine/core/runtime.h"

namespace engine {

int Screen::width() {
    return Runtime::Current().screen().width;
}
int Screen::height() {
    return Runtime::Current().screen().height;
}
Rect Screen::safeArea() {
    return Runtime::Current().screen().safeArea;
}
int Screen::sleepTimeout() {
    return Runtime::Current().screen().sleepTimeout;
}
void Screen::SetSleepTimeout(int value) {
    Runtime::Current().screen().sleepTimeout = value;
}

ScreenSize CappedScreenSize(const ScreenState& screen, int width, int height) {
    // A cap of 0 means none. With a cap of 540, 1080 x 1920 becomes 540 x 960.
    if (screen.resolutionCap <= 0 || width <= screen.resolutionCap) return {width, height};
    // The product is taken in long long because it could overflow an int.
    return {screen.resolutionCap,
            static_cast<int>(static_cast<long long>(height) * screen.resolutionCap / width)};
}

void FitScreen(ScreenState& s, int width, int height) {
    // An old size of zero would divide by zero, so the safe area then stays unscaled.
    if (s.width > 0 && s.height > 0) {
        // The safe area keeps its place relative to the screen.
        const float sx = static_cast<float>(width) / static_cast<float>(s.width);
        const float sy = static_cast<float>(height) / static_cast<float>(s.height);
        s.safeArea = {s.safeArea.x * sx, s.safeArea.y * sy, s.safeArea.width * sx, s.safeArea.height * sy};
    }
    // Stored last, since the ratios above need the old size.
    s.width = width;
    s.height = height;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    ScreenState& s = Runtime::Current().screen();
    FitScreen(s, width, height);
    // Only the width caps; CappedScreenSize derives the height from the window's shape.
    s.resolutionCap = width;
    s.fullScreen = fullScreen;
}

void Screen::SetWindowFullScreen(bool on) {
    Runtime::Current().screen().windowFullScreen = on;
}
bool Screen::windowFullScreen() {
    return Runtime::Current().screen().windowFullScreen;
}

int Application::targetFrameRate() {
    return Runtime::Current().screen().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    Runtime::Current().screen().targetFrameRate = fps;
}

}  // namespace engine
