#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace services {

// Stand-in for the phone's local-notification service: channels and scheduled, repeating
// notifications, kept in notifications.json in the data folder (the schedule is the source
// of truth; a desktop reminder daemon would read it from there).
class LocalNotifications {
  public:
    enum class Importance { Low = 2, Default = 3, High = 4 };

    struct Channel {
        std::string id;
        std::string name;
        std::string description;
        Importance importance = Importance::Default;
    };

    struct Notification {
        std::string title;
        std::string text;
        std::string fireTime;         // local time, "YYYY-MM-DDTHH:MM:SS"
        long long repeatSeconds = 0;  // 0: once
        int badgeNumber = 0;
        std::string smallIcon;
        std::string largeIcon;
    };

    struct Scheduled {
        int id = 0;
        std::string channel;
        Notification notification;
    };

    // ReadOnly (a listing) never changes the file: one that cannot be read throws instead of
    // being kept aside, and the changing calls throw std::logic_error.
    enum class Access { ReadWrite, ReadOnly };

    explicit LocalNotifications(std::filesystem::path file, Access access = Access::ReadWrite);

    void DeleteNotificationChannel(const std::string& id);
    void RegisterNotificationChannel(const Channel& channel);
    // Schedules on a registered channel; throws std::invalid_argument for an unknown channel.
    int SendNotification(const Notification& notification, const std::string& channel);
    // Cancels every scheduled notification of a channel; returns how many there were.
    int CancelScheduledOnChannel(const std::string& channel);

    const std::vector<Channel>& channels() const { return channels_; }
    const std::vector<Scheduled>& scheduled() const { return scheduled_; }
    // A listing for people: one line per scheduled notification.
    std::string Describe() const;

  private:
    void Load();
    void Store() const;

    std::filesystem::path file_;
    Access access_;
    std::vector<Channel> channels_;
    std::vector<Scheduled> scheduled_;
    int nextId_ = 1;
};

}  // namespace services
