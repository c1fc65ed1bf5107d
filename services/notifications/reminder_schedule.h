#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "services/notifications/local_notifications.h"

namespace services {

// When a scheduled notification fires: its first fire time (local wall clock), then every
// repeatSeconds after it. Repeats are added to the wall clock, so a daily reminder at 19:00
// stays at 19:00 across a change of summer time.

// "YYYY-MM-DDTHH:MM:SS" in local time, or nothing for any other text.
std::optional<std::time_t> ParseLocalDateTime(const std::string& text);

// The last time the notification fired at or before `now`; nothing before its first fire time
// or when its fire time cannot be read.
std::optional<std::time_t> LatestFireTime(const LocalNotifications::Notification& n, std::time_t now);

// The first time it fires after `after`; nothing when it never fires again.
std::optional<std::time_t> NextFireTime(const LocalNotifications::Notification& n, std::time_t after);

// The scheduled notification that fired last at or before `now`, with that fire time.
struct DueReminder {
    LocalNotifications::Scheduled scheduled;
    std::time_t fireTime = 0;
};
std::optional<DueReminder> LatestDue(const std::vector<LocalNotifications::Scheduled>& scheduled,
                                     std::time_t now);

// The earliest time after `after` at which any of them fires.
std::optional<std::time_t> EarliestNext(const std::vector<LocalNotifications::Scheduled>& scheduled,
                                        std::time_t after);

}  // namespace services
