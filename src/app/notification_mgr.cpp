/*
 * Builds the reminder in memory, then writes it to the schedule in the data folder. The
 * constructor fills the texts, has one entry built with a random hour and text, and sends what the
 * map holds. Sending sets up the channel, cancels what was scheduled on it and adds the new
 * reminder; the reminder's id doubles as the channel's id.
 */
#include "app/notification_mgr.h"

#include <ctime>
#include <stdexcept>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "services/notifications/local_notifications.h"

namespace {

services::LocalNotifications OpenService() {
    return services::LocalNotifications(engine::Runtime::Current().dataFolder() / "notifications.json");
}

// Today's local date at the given time of day.
std::string TodayAt(int hours, int minutes, int seconds) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions: January is 0 and prints as
    // 01. Zero padding keeps the fixed width.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, hours, minutes, seconds);
    return text;
}

}  // namespace

NotificationMgr::NotificationMgr(bool isDefault, const TimePlayMap& time_noti) {
    // Must be filled before the load below, which copies one of these texts into the entry.
    Content = {"Time to relax with Honkaroo!!!",   "Relax with attractive Honkaroo!",
               "Troll your friend with Honkaroo!", "Time to relax & twitch your finger!",
               "Antistress with your friends!",    "Balance your mood with Honkaroo!"};
    LoadContentNotify(isDefault, time_noti);
    for (const auto& [id, content] : listnotifies) SendNotify(id);
}

void NotificationMgr::LoadContentNotify(bool, const TimePlayMap&) {
    listnotifies.clear();
    // Drawn anew on each run; an hour of 19 becomes 19:00:00.
    const int hour = engine::Random::Range(18, 22);
    OnAddContentNotifi(ID_NOTIFICATION_DAILY, hour);
}

void NotificationMgr::OnAddContentNotifi(const std::string& idNotifi, int timeNoti) {
    try {
        ContentNotification n;
        n.id = idNotifi;
        // The upper bound goes with the size of Content; change both together.
        n.content = Content[static_cast<std::size_t>(engine::Random::Range(0, 6))];
        n.title = "Honkaroo";  // the app's name
        n.time_minutes = 0;
        n.time_seconds = 0;
        n.time_hours = timeNoti;
        n.isRepeat = true;
        // This can already be past when the app quits late in the evening; GameMgr then marks a
        // due time as seen.
        n.timePushAndroid = TodayAt(n.time_hours, n.time_minutes, n.time_seconds);
        n.intervalTime = std::chrono::hours(24);
        // emplace keeps an existing entry, so a repeated id drops the newcomer through the catch
        // below.
        if (!listnotifies.emplace(idNotifi, std::move(n)).second) throw std::invalid_argument("duplicate id");
    } catch (const std::exception&) {
        // A reminder that cannot be built is simply not scheduled.
    }
}

void NotificationMgr::RegisterAndroidNorification(const std::string& idChannel) {
    try {
        auto service = OpenService();
        service.DeleteNotificationChannel(idChannel);
        service.RegisterNotificationChannel({idChannel, "Daily reminder",
                                             "One reminder a day to come back and play",
                                             services::LocalNotifications::Importance::High});
    } catch (const std::exception&) {
        // Without the channel the reminder below fails to schedule; nothing else depends on it.
    }
}

void NotificationMgr::SendAndroidNotification(const std::string& id_notify) {
    RegisterAndroidNorification(id_notify);
    // at() throws for an unknown id; the ids passed here are the map's own keys.
    const ContentNotification& n = listnotifies.at(id_notify);
    services::LocalNotifications::Notification notification;
    notification.title = n.title;
    notification.text = n.content;
    notification.fireTime = n.timePushAndroid;
    // 24 hours held as seconds, so the count is 86400.
    notification.repeatSeconds = n.intervalTime.count();
    notification.badgeNumber = 11;
    notification.smallIcon = "icon_0";
    notification.largeIcon = "icon_1";
    auto service = OpenService();
    // One reminder a day: the new schedule replaces whatever earlier quits left on the channel.
    service.CancelScheduledOnChannel(id_notify);
    service.SendNotification(notification, id_notify);
}
