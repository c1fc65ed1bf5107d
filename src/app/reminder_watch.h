#pragma once

#include <any>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "engine/host/fd_waker.h"
#include "services/notifications/desktop_notifier.h"
#include "services/notifications/local_notifications.h"

namespace engine {
class Runtime;
}

// While the app runs: shows the scheduled reminder as a desktop notification when it falls due
// (and, at start, one that fell due while the app was closed and was not shown then), once per
// fire time. A click on the notification brings the window to the front. Turning reminders on
// or off (the stored notifi_default) installs or removes the systemd user timer at once. Per
// runtime, started by the game manager once the save document is loaded.
class ReminderWatch {
  public:
    explicit ReminderWatch(engine::Runtime& runtime);
    ~ReminderWatch();

    static ReminderWatch& Of(engine::Runtime& runtime);

    // Reads the schedule and shows what is due now; later frames show what falls due.
    void Begin();

  private:
    void OnFrame();
    void OnRemindersSwitched(const std::any& value);
    void ShowDue(std::time_t now);
    bool Show(const services::LocalNotifications::Notification& reminder);

    engine::Runtime& runtime_;
    bool begun_ = false;
    std::vector<services::LocalNotifications::Scheduled> schedule_;
    std::optional<std::time_t> nextFire_;
    std::unique_ptr<services::DesktopNotifier> notifier_;
    // A window sleeping between frames wakes when the bus brings a click on a notification.
    std::unique_ptr<engine::FdWaker> busWaker_;
    bool warnedNoService_ = false;
};
