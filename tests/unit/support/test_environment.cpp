#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Unit tests run headless: no window, no sound card. Variables already set win, so a
// developer can still point a test at a real device.
struct HeadlessEnvironment {
    HeadlessEnvironment() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        // The user's own configuration (systemd user units among it) is never touched: a quit
        // would otherwise install a reminder timer there for this test program.
        std::string folder =
            (std::filesystem::temp_directory_path() / "honkaroo-tests-config-XXXXXX").string();
        if (mkdtemp(folder.data())) {
            configHome = folder;
            setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        }
    }
    ~HeadlessEnvironment() {
        std::error_code ec;
        if (!configHome.empty()) std::filesystem::remove_all(configHome, ec);
    }
    std::string configHome;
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
