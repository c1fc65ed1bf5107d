#include <cstdlib>

namespace {

// Unit tests run headless: no window, no sound card. Variables already set win, so a
// developer can still point a test at a real device.
struct HeadlessEnvironment {
    HeadlessEnvironment() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
};
const HeadlessEnvironment environment;

}  // namespace
