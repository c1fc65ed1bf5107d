#include "app/reminder_delivery.h"

#include <unistd.h>

#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "data/data_path.h"
#include "engine/core/log.h"
#include "engine/host/app_host.h"
#include "engine/host/atomic_file.h"
#include "engine/host/prefs_store.h"
#include "engine/host/single_instance.h"
#include "services/notifications/reminder_ledger.h"
#include "services/notifications/reminder_schedule.h"
#include "services/notifications/reminder_timer.h"

namespace {

services::LocalNotifications OpenSchedule(const std::filesystem::path& dataFolder) {
    return services::LocalNotifications(dataFolder / "notifications.json");
}

// The data folder's one-copy lock, which every running copy of the app holds: while `remind`
// holds it for its short run, no app starts showing reminders on the folder between its check
// and its record. A copy started in that instant refuses as any second copy does (status 3,
// no window to hand over to); that is rare and short, and acceptable for a run of a moment.
// Null when another copy holds it. Where no lock file can be made (a missing or read-only
// folder) the app runs without it too, and so does `remind`.
std::unique_ptr<engine::InstanceLock> TakeFolderForRemind(const std::filesystem::path& dataFolder) {
    try {
        return engine::InstanceLock::TryTake(dataFolder, "honkaroo");
    } catch (const engine::IoError&) {
        if (::access(dataFolder.c_str(), W_OK) == 0) throw;
        return engine::InstanceLock::Unlocked(dataFolder, "honkaroo");
    }
}

}  // namespace

std::string FileAddress(const std::filesystem::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (const char c : path.string()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}

services::DesktopNotification DesktopReminder(const services::LocalNotifications::Notification& reminder,
                                              const std::filesystem::path& assetsRoot) {
    services::DesktopNotification n;
    n.appName = "Honkaroo";
    n.title = reminder.title;
    n.body = reminder.text;
    n.icon = FileAddress(std::filesystem::absolute(assetsRoot / "Sprites" / "app_icon.png"));
    n.desktopEntry = "honkaroo";
    return n;
}

bool RemindersOnInPrefs(const std::filesystem::path& dataFolder) {
    engine::PrefsStore prefs(dataFolder / "prefs.json",
                             [](const std::string& message) { engine::LogWarning(message); });
    if (!prefs.HasKey(DataPath::DataKey)) return true;
    try {
        const auto document = nlohmann::json::parse(prefs.GetString(DataPath::DataKey));
        const auto it = document.find(DataPath::NotiDefault);
        return it == document.end() || !it->is_boolean() || it->get<bool>();
    } catch (const std::exception&) {
        return true;  // the app keeps an unreadable document aside and starts a new one, with reminders on
    }
}

void SyncReminderTimer(const std::vector<services::LocalNotifications::Scheduled>& scheduled,
                       bool remindersOn, const std::filesystem::path& dataFolder, std::time_t now) {
    try {
        services::ReminderTimer timer(services::TimerSettings::FromEnvironment());
        if (timer.settings().unitFolder.empty()) return;
        const auto calendar = services::CalendarFor(scheduled, now);
        const auto program = engine::ExecutablePath();
        if (remindersOn && !calendar.empty() && timer.settings().userSystemd && !program.empty()) {
            timer.Install(calendar, program, std::filesystem::absolute(dataFolder));
        } else {
            timer.Remove();
        }
    } catch (const std::exception& e) {
        engine::LogWarning(std::string("reminder timer: ") + e.what());
    }
}

void AfterReminderScheduled(const std::filesystem::path& dataFolder, bool remindersOn) {
    try {
        const auto schedule = OpenSchedule(dataFolder);
        const std::time_t now = std::time(nullptr);
        if (auto due = services::LatestDue(schedule.scheduled(), now))
            services::ReminderLedger(dataFolder).MarkSeen(due->fireTime);
        SyncReminderTimer(schedule.scheduled(), remindersOn, dataFolder, now);
    } catch (const std::exception& e) {
        engine::LogWarning(std::string("reminder: ") + e.what());
    }
}

int RunRemind(const std::filesystem::path& dataFolder, const std::filesystem::path& assetsRoot) {
    const auto schedule = OpenSchedule(dataFolder);
    const std::time_t now = std::time(nullptr);
    const bool on = RemindersOnInPrefs(dataFolder);
    if (!on) {
        SyncReminderTimer(schedule.scheduled(), on, dataFolder, now);
        std::cout << "reminders are off\n";
        return 0;
    }
    std::unique_ptr<engine::InstanceLock> folderLock;
    try {
        folderLock = TakeFolderForRemind(dataFolder);
    } catch (const engine::IoError& e) {
        std::cerr << "honkaroo remind: " << e.what() << "\n";
        return 1;
    }
    if (!folderLock) {
        // The running app shows its reminders itself, with a default action that reaches its window.
        std::cout << "honkaroo is running and shows its reminders itself\n";
        return 0;
    }
    int status = 0;
    const auto due = services::LatestDue(schedule.scheduled(), now);
    bool shown = false;
    if (due) {
        shown = services::ReminderLedger(dataFolder).ShowOnce(due->fireTime, [&] {
            try {
                services::DesktopNotifier notifier;
                notifier.Show(DesktopReminder(due->scheduled.notification, assetsRoot));
                return true;
            } catch (const services::NotifierError& e) {
                std::cerr << "honkaroo remind: the reminder could not be shown: " << e.what() << "\n";
                status = 1;
                return false;
            }
        });
    }
    if (shown)
        std::cout << "shown: " << due->scheduled.notification.title << "\n";
    else if (status == 0)
        std::cout << "nothing due\n";
    // A reminder that repeats at other than a day's interval has its timer moved on to the next time.
    SyncReminderTimer(schedule.scheduled(), on, dataFolder, now);
    return status;
}
