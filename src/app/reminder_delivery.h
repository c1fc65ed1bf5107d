#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "services/notifications/desktop_notifier.h"
#include "services/notifications/local_notifications.h"

// How a scheduled reminder reaches the user on the desktop: as a notification of the desktop's
// notification service, shown once per fire time, by the running app or, while it is closed,
// by `honkaroo remind` from a systemd user timer.

// The notification the desktop shows for a scheduled reminder, with the app's icon from the
// assets folder.
services::DesktopNotification DesktopReminder(const services::LocalNotifications::Notification& reminder,
                                              const std::filesystem::path& assetsRoot);

// A file:// address of an absolute path, with the characters an address cannot hold escaped.
std::string FileAddress(const std::filesystem::path& path);

// Whether reminders are on: the stored notifi_default of the save document in the data
// folder's prefs.json. On while no document has been stored yet (a new document has it on).
bool RemindersOnInPrefs(const std::filesystem::path& dataFolder);

// Brings the systemd user timer in line with the schedule: installed while reminders are on,
// something is scheduled and a user systemd runs; removed otherwise.
void SyncReminderTimer(const std::vector<services::LocalNotifications::Scheduled>& scheduled,
                       bool remindersOn, const std::filesystem::path& dataFolder, std::time_t now);

// After a quit scheduled the reminder: fire times of the new schedule already past are the
// user's own time in the app, not reminders to show; then the timer follows the schedule.
void AfterReminderScheduled(const std::filesystem::path& dataFolder, bool remindersOn);

// `honkaroo remind`: shows the reminder that fell due, once, and exits. Returns the exit status.
int RunRemind(const std::filesystem::path& dataFolder, const std::filesystem::path& assetsRoot);
