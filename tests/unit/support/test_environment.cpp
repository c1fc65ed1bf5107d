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

#if defined(__SANITIZE_ADDRESS__)
// Read by LeakSanitizer at exit. libsndfile 1.2's Ogg Vorbis reader leaks its vorbis_info when a
// stream is cut after its first page (the decode-error tests feed it one); nothing of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:vorbis_info_init\n";
}
#endif
