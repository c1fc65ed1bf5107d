#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Runtime;
struct DrawList;
class PixelCache;

// What the host loop needs from the screen side: a real window or an off-screen surface.
class Display {
  public:
    virtual ~Display() = default;
    // Feeds window and input events to the runtime (pointer, keys, focus). Returns false when
    // the user asked to close the window.
    virtual bool PumpEvents(Runtime& runtime) = 0;
    // Waits up to `seconds` (without limit when negative) for input, feeding what arrives to
    // the runtime as PumpEvents does. Returns true as soon as something arrives that should
    // be answered at once (a press or release, a key, the window closing or being shown
    // again); pointer motion alone is queued and the wait goes on. With no time left it says
    // whether such an event is queued. A display without input returns false at once.
    virtual bool WaitForInput(Runtime& runtime, double seconds) = 0;
    // Waits up to `seconds` (without limit when negative) for any event at all, pointer motion
    // and wake-ups from other threads included, without taking it. Returns whether one came.
    // A display without input returns false at once.
    virtual bool WaitForEvent(double seconds) = 0;
    // Draws the frame if anything changed since the last one (a headless display draws only
    // for screenshots, unless made to draw every frame). Returns what it drew (valid until
    // the next call), or null when it drew nothing.
    virtual const DrawList* Present(Runtime& runtime) = 0;
    // Writes the frame as a user would see it, exactly the screen size, as PNG.
    virtual void Screenshot(Runtime& runtime, const std::filesystem::path& png) = 0;
    virtual bool windowed() const = 0;
    // Shows the window, restores it when minimised and brings it to the front: a reminder
    // clicked, or a second copy handed over to this one. Nothing headless.
    virtual void Raise() {}
    // While set, the off-screen drawing keeps pictures drawn at a new size in `cache` and
    // takes them from it (Renderer::SetPixelCache); null stops that. Not owned. A window's
    // renderer scales on its own and ignores it.
    virtual void SetPixelCache(const PixelCache*) {}
};

struct DisplayOptions {
    bool headless = true;
    // Headless only: draw every changed frame off screen, as a window would (benchmarks).
    bool drawHeadless = false;
    int width = 540;
    int height = 960;
    const char* title = "Honkaroo";
    // The window's X11 class (its desktop entry's StartupWMClass) and icon (a PNG).
    std::string wmClass;
    std::filesystem::path icon;
    // The smallest size the window can be made, in window points.
    int minWidth = 360;
    int minHeight = 560;
};

// Creates the display: a window (falls back to headless, with a warning, where no video
// device can be opened) or an off-screen surface.
std::unique_ptr<Display> CreateDisplay(const DisplayOptions& options);

}  // namespace engine
