#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

struct sd_bus;
struct sd_bus_slot;

namespace services {

class NotifierError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What the desktop shows in a notification bubble.
struct DesktopNotification {
    std::string appName;
    std::string title;
    std::string body;
    std::string icon;          // an icon name of the theme or a file:// address
    std::string desktopEntry;  // the .desktop file's name without ".desktop", for the shell
};

// The desktop's notification service (org.freedesktop.Notifications) over the session bus,
// through sd-bus. Each notification has a default action (a click on it); the service's
// ActionInvoked signal for it calls the activation callback.
class DesktopNotifier {
  public:
    // Connects to the session bus; throws NotifierError when there is none.
    DesktopNotifier();
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Shows the notification and returns the service's id for it; throws NotifierError with
    // the bus's message when no service takes it.
    std::uint32_t Show(const DesktopNotification& notification);

    // Called with the notification's id when its default action is invoked.
    void SetOnActivated(std::function<void(std::uint32_t)> onActivated) {
        onActivated_ = std::move(onActivated);
    }

    // Handles whatever the bus delivered since the last call, without waiting.
    void Poll();
    // The bus connection's descriptor: readable when Poll() has something to handle.
    int fd() const;

    // What the service's ActionInvoked signal said: the user chose `action` of notification `id`.
    void OnAction(std::uint32_t id, const std::string& action);

  private:
    sd_bus* bus_ = nullptr;
    sd_bus_slot* actionSlot_ = nullptr;
    std::function<void(std::uint32_t)> onActivated_;
    // The signal is broadcast to every client; only the ids this notifier showed count.
    std::set<std::uint32_t> shown_;
};

}  // namespace services
