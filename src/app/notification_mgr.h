#pragma once

#include <array>
#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/time_play.h"

// Schedules the daily reminder that invites the user back; everything happens in the
// constructor, which the game manager runs when the app quits.
class NotificationMgr {
  public:
    struct ContentNotification {
        std::string id;
        std::string title;
        std::string subtitle;
        std::string content;
        bool isRepeat = false;
        int time_hours = 0;
        int time_minutes = 0;
        int time_seconds = 0;
        std::string timePushAndroid;  // local date-time "YYYY-MM-DDTHH:MM:SS"
        std::chrono::seconds intervalTime{0};
    };

    static constexpr const char* ID_NOTIFICATION_DAILY = "daily_notify";

    // Neither argument changes what is scheduled; the histogram is hour -> launches.
    NotificationMgr(bool isDefault, const TimePlayMap& time_noti);

    std::array<std::string, 6> Content;
    std::map<std::string, ContentNotification> listnotifies;

  private:
    void LoadContentNotify(bool isDefault, const TimePlayMap& time_noti);
    void OnAddContentNotifi(const std::string& idNotifi, int timeNoti);
    // Spelling kept on purpose: see src/NAMES.md.
    void RegisterAndroidNorification(const std::string& idChannel);
    void SendAndroidNotification(const std::string& id_notify);
    void SendNotify(const std::string& id_notify) { SendAndroidNotification(id_notify); }
};
