#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/scene_asset.h"
#include "engine/host/flags.h"
#include "engine/host/hotkey_input.h"

namespace engine {

class Driver;

// What an app tells the host: its name, its types, its scenes, its extra driver commands and
// subcommands, and the tour a headless run without a script takes.
struct AppDefinition {
    std::string name;
    std::string title;
    // The window's icon, a PNG under the assets root.
    std::string icon;
    std::function<void()> registerTypes;
    std::vector<SceneManager::Entry> buildList;
    std::function<void(Driver&)> addDriverCommands;
    // A subcommand (e.g. "notifications"); returns the exit status, or nothing when unknown.
    // The data folder is resolved but may not exist: a subcommand that writes creates it
    // (EnsureFolder), and it runs without the data folder's lock.
    std::function<std::optional<int>(const HostOptions&, const std::filesystem::path& dataFolder)>
        runSubcommand;
    std::string subcommandHelp;
    // The headless tour: a driver script with $OUT standing for the output folder.
    std::string tourScript;
    // `--bench`: the driver address of what the app's first frame shows (its loading screen;
    // the start-up figure ends at the first drawn frame where it is active), and the driver
    // script that then brings up the view whose idle frames are measured.
    std::string benchFirstFrame;
    std::string benchScript;
    // The global hotkeys of a Wayland window (the engine grabs keys itself only on X11).
    WaylandHotkeysOpener openWaylandHotkeys;
};

// The assets folder: --assets, else the installed layout beside the program, else the
// source tree it was built from.
std::filesystem::path FindAssetsFolder(const HostOptions& options, const std::string& app);
// The running program's own file (absolute); empty when the system does not say.
std::filesystem::path ExecutablePath();

// Parses the command line, builds the runtime and runs the app until it quits. Returns the
// process exit status: 0, 1 for a failing script, 2 for a bad command line. `mainStarted` is
// a clock read at the top of main (start-up figures of --bench count from it).
int RunApp(const std::vector<std::string>& args, const AppDefinition& app,
           std::chrono::steady_clock::time_point mainStarted);

}  // namespace engine
