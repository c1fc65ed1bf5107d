/*
 * Finds the program behind a package name and starts it as a child process. A lookup checks the
 * name, tries the desktop entries folder by folder, then falls back to the allowed names on the
 * search path; the result is a LaunchIntent that StartActivity runs. Settings come from the
 * environment and, for a runtime's launcher, from a JSON file in its data folder. Throughout, an
 * empty optional means "not installed", while LaunchError means a refused name or a broken file.
 */
#include "services/launcher/app_launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/atomic_file.h"
#include "services/launcher/desktop_entry.h"

// Declared here because POSIX leaves that to the program; passing it to posix_spawn gives the
// child this process's environment.
extern char** environ;

namespace services {

namespace {

// Splits at ':' and drops empty pieces: "/a::/b" gives /a and /b. A missing ':' makes the end the
// text size, so the last piece is taken and the next start ends the loop.
std::vector<std::filesystem::path> SplitList(const std::string& text) {
    std::vector<std::filesystem::path> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find(':', start), text.size());
        if (end > start) out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The regular-file test matters because directories usually pass the X_OK check as well. stat
// follows symbolic links, so a link to a program counts.
bool IsExecutableFile(const std::filesystem::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(file.c_str(), X_OK) == 0;
}

// Control characters of an address are shown as "?" so the log keeps one line per address.
std::string Printable(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        // The cast keeps bytes from 0x80 up, as in UTF-8 text, from comparing as negative numbers
        // where char is signed.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return out;
}

}  // namespace

// The order of the folders is a priority: the user's own comes first, so its entry for a package
// hides one in the system folders.
LauncherSettings LauncherSettings::FromEnvironment(const engine::EnvLookup& env) {
    LauncherSettings settings;
    auto value = [&](const char* name) -> std::string {
        auto v = env(name);
        return v ? *v : std::string();
    };
    const std::string dataHome = value("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is treated like an unset one, and HOME is used instead.
    if (!dataHome.empty() && dataHome.front() == '/') {
        settings.applicationFolders.push_back(std::filesystem::path(dataHome) / "applications");
    } else if (const std::string home = value("HOME"); !home.empty()) {
        settings.applicationFolders.push_back(std::filesystem::path(home) / ".local/share/applications");
    }
    std::string dataDirs = value("XDG_DATA_DIRS");
    if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
    for (const auto& dir : SplitList(dataDirs)) {
        // Relative folders are skipped here and in PATH, since what they name would change with
        // the working directory.
        if (dir.is_absolute()) settings.applicationFolders.push_back(dir / "applications");
    }
    for (const auto& dir : SplitList(value("PATH"))) {
        if (dir.is_absolute()) settings.searchPath.push_back(dir);
    }
    return settings;
}

std::vector<std::string> ReadAllowedPrograms(const std::filesystem::path& file) {
    std::optional<std::string> text;
    try {
        text = engine::ReadFile(file);
    } catch (const std::exception& e) {
        throw LaunchError(e.what());
    }
    // No text, like an object without the key, simply means that no programs are allowed.
    if (!text) return {};
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number beyond a double
        throw LaunchError(file.string() + ": not JSON (" + e.what() + ")");
    }
    if (!json.is_object()) throw LaunchError(file.string() + ": expected an object with \"allowedPrograms\"");
    if (!json.contains("allowedPrograms")) return {};
    const auto& list = json["allowedPrograms"];
    if (!list.is_array())
        throw LaunchError(file.string() + ": \"allowedPrograms\" must be an array of names");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string field = file.string() + ": allowedPrograms[" + std::to_string(i) + "]";
        if (!list[i].is_string()) throw LaunchError(field + " must be a string");
        const std::string name = list[i].get<std::string>();
        try {
            // List entries obey the same rule as package names, so none can hold a '/' and lead
            // out of a search folder.
            CheckProgramName(name, "program name");
        } catch (const LaunchError& e) {
            throw LaunchError(field + ": " + e.what());
        }
        names.push_back(name);
    }
    return names;
}

AppLauncher::AppLauncher(LauncherSettings settings) : settings_(std::move(settings)) {}

AppLauncher::AppLauncher(engine::Runtime& runtime) : settings_(LauncherSettings::FromEnvironment()) {
    if (runtime.dataFolder().empty()) return;
    try {
        // When reading throws, the assignment does not happen and the allowed list stays empty,
        // while the folders from the environment remain usable.
        settings_.allowedPrograms = ReadAllowedPrograms(runtime.dataFolder() / "launcher.json");
    } catch (const LaunchError& e) {
        engine::LogError(std::string("launcher: ") + e.what() + "; no programs are allowed");
    }
}

AppLauncher& AppLauncher::Of(engine::Runtime& runtime) {
    return runtime.Extension<AppLauncher>();
}

AppLauncher& AppLauncher::Current() {
    return Of(engine::Runtime::Current());
}

// The first match in search order wins. The program must be a checked bare name, because joining
// an absolute path to a folder would discard the folder; both callers check it first.
std::optional<std::filesystem::path> AppLauncher::FindOnSearchPath(const std::string& program) const {
    for (const auto& dir : settings_.searchPath) {
        const auto candidate = dir / program;
        if (IsExecutableFile(candidate)) return candidate;
    }
    return std::nullopt;
}

// An absolute program path must be an executable file; a bare name is looked up on the search
// path. Anything else (relative paths, odd characters) is refused.
std::optional<std::filesystem::path> AppLauncher::ResolveProgram(const std::string& program,
                                                                 const std::string& where) const {
    const std::filesystem::path path(program);
    // An absolute path skips the name check, so it may hold characters that a bare name may not.
    // If it is not executable the result is empty, not an error.
    if (path.is_absolute()) {
        if (!IsExecutableFile(path)) return std::nullopt;
        return path;
    }
    try {
        CheckProgramName(program, "program name");
    } catch (const LaunchError& e) {
        throw LaunchError(where + ": " + e.what());
    }
    return FindOnSearchPath(program);
}

// The package becomes part of a file name, so the caller must have checked it.
std::optional<LaunchIntent> AppLauncher::FromDesktopEntry(const std::string& package) const {
    for (const auto& folder : settings_.applicationFolders) {
        const auto file = folder / (package + ".desktop");
        if (!std::filesystem::is_regular_file(file)) continue;
        const DesktopEntry entry = ReadDesktopEntry(file);
        const std::string where = file.string();
        // The first entry of a name hides the later ones, as with the desktop's own menus.
        if (entry.hidden || entry.type != "Application") return std::nullopt;
        // TryExec only decides whether the entry counts as installed; what is started comes from
        // Exec.
        if (!entry.tryExec.empty() && !ResolveProgram(entry.tryExec, where + " (TryExec)"))
            return std::nullopt;
        if (entry.exec.empty()) throw LaunchError(where + ": the entry has no Exec line");
        // For "foo --new %U" this gives {"foo", "--new"}: foo is resolved to its full path and
        // only "--new" stays as an argument.
        std::vector<std::string> args = SplitExec(entry.exec, where);
        if (args.empty()) throw LaunchError(where + ": Exec names no program");
        auto program = ResolveProgram(args.front(), where + " (Exec)");
        if (!program) return std::nullopt;
        // The program name is removed because StartActivity puts its own in front of the
        // arguments.
        args.erase(args.begin());
        return LaunchIntent{package, *program, std::move(args), where};
    }
    return std::nullopt;
}

std::optional<LaunchIntent> AppLauncher::GetLaunchIntentForPackage(const std::string& package) const {
    CheckProgramName(package);
    // An empty result, even from a hidden entry, still leaves the allowed list to try; a malformed
    // entry throws and ends the lookup.
    if (auto intent = FromDesktopEntry(package)) return intent;
    const auto& allowed = settings_.allowedPrograms;
    if (std::find(allowed.begin(), allowed.end(), package) == allowed.end()) return std::nullopt;
    if (auto program = FindOnSearchPath(package)) return LaunchIntent{package, *program, {}, "PATH"};
    return std::nullopt;
}

bool AppLauncher::IsInstalled(const std::string& package) const {
    // An invalid name is answered without a log line; the catch below is for faulty desktop
    // entries, which are logged.
    if (!IsValidProgramName(package)) return false;
    try {
        return GetLaunchIntentForPackage(package).has_value();
    } catch (const LaunchError& e) {
        engine::LogWarning(std::string("launcher: ") + e.what());
        return false;
    }
}

int AppLauncher::StartActivity(const LaunchIntent& intent) {
    // By convention the first argument is the program's own name; the full path goes to
    // posix_spawn separately.
    std::vector<std::string> argv = {intent.program.filename().string()};
    argv.insert(argv.end(), intent.arguments.begin(), intent.arguments.end());
    // These pointers refer into argv's strings, so argv must stay unchanged until the spawn is
    // done. The null pointer marks the end of the list.
    std::vector<char*> raw;
    for (auto& arg : argv) raw.push_back(arg.data());
    raw.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int status = ::posix_spawn(&pid, intent.program.c_str(), &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number instead of setting errno, so the message is built from
    // status.
    if (status != 0) {
        throw LaunchError("cannot start " + intent.program.string() + " for '" + intent.package +
                          "': " + std::strerror(status));
    }
    engine::LogInfo("launcher: started " + intent.program.string() + " for '" + intent.package + "' (pid " +
                    std::to_string(pid) + ")");
    // The app does not wait for the program; a thread of its own collects its exit status.
    std::thread([pid] {
        int ignored = 0;
        // A signal can interrupt the wait, which is then repeated; other errors end the loop.
        while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return pid;
}

void AppLauncher::OpenAddress(const std::string& address) {
    engine::LogInfo("open address: " + Printable(address));
    // The address is remembered unaltered; only the logged copy has characters replaced.
    openedAddresses_.push_back(address);
}

}  // namespace services
