#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/data_folder.h"
#include "services/launcher/package_name.h"

namespace engine {
class Runtime;
}

namespace services {

// What starting an installed app runs: an absolute program path and its arguments.
struct LaunchIntent {
    std::string package;
    std::filesystem::path program;
    std::vector<std::string> arguments;  // after the program name
    std::string origin;                  // the .desktop file it came from, or "PATH"
};

// Where the launcher looks for apps.
struct LauncherSettings {
    // Folders holding PACKAGE.desktop entries (the "applications" folders of the XDG data dirs).
    std::vector<std::filesystem::path> applicationFolders;
    // Folders searched for programs, in order (PATH).
    std::vector<std::filesystem::path> searchPath;
    // Program names that count as installed apps when found on the search path.
    std::vector<std::string> allowedPrograms;

    // Folders from XDG_DATA_HOME, HOME, XDG_DATA_DIRS and PATH; no allowed programs.
    static LauncherSettings FromEnvironment(const engine::EnvLookup& env = engine::GetEnvironmentVariable);
};

// Reads the allowed program names from a launcher file: {"allowedPrograms": ["name", ...]}.
// Throws LaunchError naming the file and the field for anything else.
std::vector<std::string> ReadAllowedPrograms(const std::filesystem::path& file);

// This desktop's stand-in for the phone's package manager and activity start: an app is named
// by a package name that maps to an installed PACKAGE.desktop entry, or to an allowed program
// name found on the search path. Programs are started directly (no shell) with standard input
// from /dev/null, and only from checked names. The open-address operation of the host lives
// here too: a desktop has no store app, so the address is logged and remembered.
class AppLauncher {
  public:
    explicit AppLauncher(LauncherSettings settings);
    // Per-runtime launcher: the environment's folders, plus the allowed programs of
    // launcher.json in the runtime's data folder when there is one (a bad file is logged).
    explicit AppLauncher(engine::Runtime& runtime);

    static AppLauncher& Of(engine::Runtime& runtime);
    static AppLauncher& Current();

    const LauncherSettings& settings() const { return settings_; }
    void SetSettings(LauncherSettings settings) { settings_ = std::move(settings); }

    // Whether an app of that package is installed; false for a name the launcher refuses.
    bool IsInstalled(const std::string& package) const;
    // The launch for an installed package, or nothing when none is installed under that name.
    // Throws LaunchError for a refused name.
    std::optional<LaunchIntent> GetLaunchIntentForPackage(const std::string& package) const;
    // Starts the program and returns its process id; the child is reaped when it ends. Throws
    // LaunchError naming the program when it cannot be started.
    int StartActivity(const LaunchIntent& intent);

    // Opens an address as the phone would hand it to another app: logged and remembered.
    void OpenAddress(const std::string& address);
    const std::vector<std::string>& openedAddresses() const { return openedAddresses_; }

  private:
    std::optional<LaunchIntent> FromDesktopEntry(const std::string& package) const;
    std::optional<std::filesystem::path> FindOnSearchPath(const std::string& program) const;
    std::optional<std::filesystem::path> ResolveProgram(const std::string& program,
                                                        const std::string& where) const;

    LauncherSettings settings_;
    std::vector<std::string> openedAddresses_;
};

}  // namespace services
