/*
 * Turns scheduled notifications into a systemd user service and timer, and keeps those unit files
 * and the user manager in step. TimerSettings::FromEnvironment finds the unit folder and
 * systemctl; CalendarFor yields the strings that Install expects as its calendar. Install renders
 * both units, writes those whose text differs, links the timer into timers.target.wants, and only
 * after a change tells the manager to reload and restart. Remove undoes this in the opposite
 * direction: stop, delete, reload. Failures of systemctl are logged and not thrown, so the files
 * on disk decide what the next login starts.
 */
#include "services/notifications/reminder_timer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/host/atomic_file.h"
#include "services/notifications/reminder_schedule.h"

// Handed to the child unchanged: systemctl --user finds the user manager through variables such as
// XDG_RUNTIME_DIR.
extern char** environ;

namespace services {

namespace {

// Tries the PATH entries in order and returns the first match, or an empty path. For "/a:/b" the
// first pass ends at 2 and the second at 5, the length; start then becomes 6 and the loop stops.
std::filesystem::path FindProgram(const std::string& pathList, const std::string& name) {
    std::size_t start = 0;
    while (start <= pathList.size()) {
        const auto end = std::min(pathList.find(':', start), pathList.size());
        const std::filesystem::path dir = pathList.substr(start, end - start);
        start = end + 1;
        // Empty and relative entries would depend on the current directory, so they are passed
        // over.
        if (!dir.is_absolute()) continue;
        const auto candidate = dir / name;
        struct stat info {};
        // The regular-file test matters because access() with X_OK also succeeds for a directory
        // that can be searched.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

std::string TwoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string TimeOfDay(const std::tm& t) {
    return TwoDigits(t.tm_hour) + ":" + TwoDigits(t.tm_min) + ":" + TwoDigits(t.tm_sec);
}

// Local time in the form OnCalendar takes. tm_year counts from 1900 and tm_mon from 0, so 124 and
// 0 give "2024-01".
std::string DateAndTime(std::time_t when) {
    std::tm t{};
    localtime_r(&when, &t);
    return std::to_string(t.tm_year + 1900) + "-" + TwoDigits(t.tm_mon + 1) + "-" + TwoDigits(t.tm_mday) +
           " " + TimeOfDay(t);
}

// Writes the file unless it already holds exactly `text`; returns whether it wrote.
bool WriteIfDifferent(const std::filesystem::path& file, const std::string& text) {
    // The false result is what lets Install leave the manager alone when nothing changed.
    if (engine::ReadFile(file) == text) return false;
    engine::WriteFileAtomically(file, text);
    return true;
}

}  // namespace

TimerSettings TimerSettings::FromEnvironment(const engine::EnvLookup& env) {
    // Unset and empty variables both come out as "", which as a path is not absolute and so fails
    // the checks below.
    auto value = [&](const char* name) {
        auto v = env(name);
        return v ? *v : std::string();
    };
    TimerSettings settings;
    const std::filesystem::path configHome = value("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored in favour of HOME. With neither usable, unitFolder
    // stays empty and userSystemd ends up false.
    if (configHome.is_absolute()) {
        settings.unitFolder = configHome / "systemd/user";
    } else if (const std::string home = value("HOME"); !home.empty()) {
        settings.unitFolder = std::filesystem::path(home) / ".config/systemd/user";
    }
    const std::filesystem::path runtime = value("XDG_RUNTIME_DIR");
    std::error_code ec;
    settings.userSystemd = runtime.is_absolute() && std::filesystem::is_directory(runtime / "systemd", ec) &&
                           !settings.unitFolder.empty();
    settings.systemctl = FindProgram(value("PATH"), "systemctl");
    return settings;
}

// Example: 5% "off" becomes "5%% \"off\"", outer quotes included.
std::string QuoteForSystemd(const std::string& argument) {
    std::string out = "\"";
    for (const char c : argument) {
        // Compared as unsigned, since bytes of UTF-8 text from 0x80 up may be negative as char and
        // would pass for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            throw std::invalid_argument("a control character cannot stand in a unit file: " + argument);
        if (c == '\\' || c == '"') out += '\\';
        if (c == '%' || c == '$') out += c;  // "%%" and "$$" stand for the character itself
        out += c;
    }
    return out + "\"";
}

std::vector<std::string> CalendarFor(const std::vector<LocalNotifications::Scheduled>& scheduled,
                                     std::time_t now) {
    std::vector<std::string> calendar;
    for (const auto& s : scheduled) {
        const auto& n = s.notification;
        const auto first = ParseLocalDateTime(n.fireTime);
        // An unreadable fire time drops only this notification; the others still get their
        // entries.
        if (!first) continue;
        std::tm local{};
        localtime_r(&*first, &local);
        // A daily repeat keeps its wall-clock time, so one standing expression covers it: a first
        // fire time of 2024-05-01T19:00:00 gives "*-*-* 19:00:00".
        if (n.repeatSeconds == 86400) {
            calendar.push_back("*-*-* " + TimeOfDay(local));
        } else if (n.repeatSeconds <= 0) {
            // A one-off at or before now adds nothing, so the result can be shorter than the
            // input, or empty.
            if (*first > now) calendar.push_back(DateAndTime(*first));
        } else if (auto next = NextFireTime(n, now)) {
            // Other intervals, such as 3600 seconds, get just their next occurrence, so the
            // calendar must be made again after it has passed.
            calendar.push_back(DateAndTime(*next));
        }
    }
    return calendar;
}

// A path as a condition's value: taken whole, with only "%" standing for a specifier.
static std::string PathForCondition(const std::string& path) {
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            throw std::invalid_argument("a control character cannot stand in a unit file: " + path);
        // No quotes are added here, unlike QuoteForSystemd, because they would count as part of
        // the path: /opt/5%/app becomes /opt/5%%/app.
        if (c == '%') out += c;
        out += c;
    }
    return out;
}

// The program path goes in twice under different escaping rules, bare for the condition and quoted
// for ExecStart. A control character in either path throws before Install has written a unit.
std::string ServiceUnitText(const std::filesystem::path& program, const std::filesystem::path& dataFolder) {
    // Once the program is uninstalled the user's timer stays behind (a package cannot reach into
    // home folders); the condition makes its firing a quiet skip rather than a failed unit.
    return "[Unit]\n"
           "Description=Honkaroo reminder\n"
           "ConditionFileIsExecutable=" +
           PathForCondition(program.string()) +
           "\n"
           "\n"
           "[Service]\n"
           "Type=oneshot\n"
           "ExecStart=" +
           QuoteForSystemd(program.string()) + " remind --data-dir " + QuoteForSystemd(dataFolder.string()) +
           "\n";
}

std::string TimerUnitText(const std::vector<std::string>& calendar) {
    std::string text =
        "[Unit]\n"
        "Description=Honkaroo reminder\n"
        "\n"
        "[Timer]\n";
    // Several OnCalendar lines add up, and the timer fires when any of them matches. At least one
    // is needed, as systemd refuses a timer without a trigger.
    for (const auto& when : calendar) text += "OnCalendar=" + when + "\n";
    // A reminder missed while the computer was off is shown when it is back.
    text +=
        "Persistent=true\n"
        "AccuracySec=1s\n"
        "\n"
        "[Install]\n"
        "WantedBy=timers.target\n";
    return text;
}

ReminderTimer::ReminderTimer(TimerSettings settings) : settings_(std::move(settings)) {}

bool ReminderTimer::Install(const std::vector<std::string>& calendar, const std::filesystem::path& program,
                            const std::filesystem::path& dataFolder) {
    // Must not be empty, or the paths below would be relative to the current directory.
    const auto& folder = settings_.unitFolder;
    // Creating the nested folder also creates the unit folder that the writes below need.
    std::filesystem::create_directories(folder / "timers.target.wants");
    // A run killed while writing a unit left its temporary here, in a folder that is not ours:
    // only those of our two units go.
    for (const char* unit : {kServiceUnit, kTimerUnit}) engine::RemoveDeadWritersTemporaries(folder, unit);
    bool changed = WriteIfDifferent(folder / kServiceUnit, ServiceUnitText(program, dataFolder));
    // The write stands left of || on purpose: the other way round, a changed service unit would
    // short-circuit it and leave the timer unit stale.
    changed = WriteIfDifferent(folder / kTimerUnit, TimerUnitText(calendar)) || changed;
    // Enabled as `systemctl --user enable` does it, so the timer also starts at the next login.
    const auto link = folder / "timers.target.wants" / kTimerUnit;
    std::error_code ec;
    // read_symlink gives an empty path on error, so a missing link or a plain file in its place
    // counts as different too.
    if (std::filesystem::read_symlink(link, ec) != folder / kTimerUnit) {
        // create_symlink fails when the name is taken, so whatever is there goes first.
        std::filesystem::remove(link, ec);
        std::filesystem::create_symlink(folder / kTimerUnit, link);
        changed = true;
    }
    if (changed) {
        // The reload comes first, or the restart would use the definition the manager already
        // holds. Restart also starts a timer that was not running.
        Systemctl({"daemon-reload"});
        Systemctl({"restart", kTimerUnit});
    }
    return changed;
}

bool ReminderTimer::Remove() {
    const auto& folder = settings_.unitFolder;
    std::error_code ec;
    // Any one of the three is enough, so a half-finished installation is cleaned up as well.
    const bool present = std::filesystem::exists(folder / kTimerUnit, ec) ||
                         std::filesystem::is_symlink(folder / "timers.target.wants" / kTimerUnit, ec) ||
                         std::filesystem::exists(folder / kServiceUnit, ec);
    if (!present) return false;
    // Stopped while its unit file still exists; the reload at the end makes the manager forget
    // both units.
    if (settings_.userSystemd) Systemctl({"stop", kTimerUnit});
    // The error_code overloads do not throw, so one file that cannot be deleted does not keep the
    // others from being tried.
    std::filesystem::remove(folder / "timers.target.wants" / kTimerUnit, ec);
    std::filesystem::remove(folder / "timers.target.wants", ec);  // only when empty
    std::filesystem::remove(folder / kTimerUnit, ec);
    std::filesystem::remove(folder / kServiceUnit, ec);
    if (settings_.userSystemd) Systemctl({"daemon-reload"});
    return true;
}

// `systemctl --user ARGS...`, started directly (no shell) and waited for.
void ReminderTimer::Systemctl(const std::vector<std::string>& arguments) const {
    // Needs at least one argument, as front() of an empty vector is undefined.
    const std::string what = "systemctl --user " + arguments.front();
    if (settings_.systemctl.empty()) {
        engine::LogWarning("reminder timer: no systemctl on PATH for " + what);
        return;
    }
    std::vector<std::string> argv = {"systemctl", "--user"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> raw;
    // These pointers lead into the strings of argv, which must stay unchanged until the spawn. The
    // null after them marks the end of the list.
    for (auto& arg : argv) raw.push_back(arg.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, which is why strerror gets spawned and not
    // errno.
    const int spawned =
        posix_spawn(&pid, settings_.systemctl.c_str(), &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        engine::LogWarning("reminder timer: " + what + " could not start (" + std::strerror(spawned) + ")");
        return;
    }
    int status = 0;
    // A signal can interrupt the wait before the child ends; waiting again avoids leaving a
    // zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal counts as failure too, since WIFEXITED is false then.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        engine::LogWarning("reminder timer: " + what + " failed; the timer is in " +
                           settings_.unitFolder.string() + " and starts at the next login");
}

}  // namespace services
