#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/host/data_folder.h"
#include "services/notifications/local_notifications.h"

namespace services {

// Where the user's systemd keeps its units, and whether a user systemd runs at all.
struct TimerSettings {
    std::filesystem::path unitFolder;  // $XDG_CONFIG_HOME/systemd/user, else ~/.config/systemd/user
    bool userSystemd = false;          // a user manager runs: $XDG_RUNTIME_DIR/systemd exists
    std::filesystem::path systemctl;   // found on PATH; empty when there is none

    static TimerSettings FromEnvironment(const engine::EnvLookup& env = engine::GetEnvironmentVariable);
};

// One argument of an Exec line as systemd reads it: in double quotes, with backslash, quote,
// "%" (specifiers) and "$" (variables) escaped. Throws std::invalid_argument for control
// characters, which a unit file cannot hold.
std::string QuoteForSystemd(const std::string& argument);

// The OnCalendar expressions that fire the scheduled notifications: every day at its time for
// a daily one, its date and time for one that fires once, and its next fire time after `now`
// for any other repeat (`honkaroo remind` moves that one on after each run).
std::vector<std::string> CalendarFor(const std::vector<LocalNotifications::Scheduled>& scheduled,
                                     std::time_t now);

std::string ServiceUnitText(const std::filesystem::path& program, const std::filesystem::path& dataFolder);
std::string TimerUnitText(const std::vector<std::string>& calendar);

// The systemd user timer that runs `honkaroo remind` while the app is closed:
// honkaroo-reminder.timer and .service in the unit folder, enabled through timers.target.wants.
class ReminderTimer {
  public:
    static constexpr const char* kTimerUnit = "honkaroo-reminder.timer";
    static constexpr const char* kServiceUnit = "honkaroo-reminder.service";

    explicit ReminderTimer(TimerSettings settings);

    // Writes the units (when they differ from what is there) and has the user manager load and
    // start the timer. Returns whether anything changed. Throws IoError when a file cannot be
    // written; a user manager that refuses is logged.
    bool Install(const std::vector<std::string>& calendar, const std::filesystem::path& program,
                 const std::filesystem::path& dataFolder);
    // Stops the timer and removes its files. Returns whether there was anything to remove.
    bool Remove();

    const TimerSettings& settings() const { return settings_; }

  private:
    void Systemctl(const std::vector<std::string>& arguments) const;

    TimerSettings settings_;
};

}  // namespace services
