#include "services/notifications/desktop_notifier.h"

#include <systemd/sd-bus.h>

#include <cstring>

namespace services {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// A notification service that does not answer within this time is taken as absent.
constexpr std::uint64_t kCallTimeoutUsec = 5'000'000;
// "Normal" on the service's scale of 0 (low) to 2 (critical).
constexpr std::uint8_t kUrgencyNormal = 1;

int OnActionInvoked(sd_bus_message* message, void* notifier, sd_bus_error*) {
    std::uint32_t id = 0;
    const char* action = nullptr;
    if (sd_bus_message_read(message, "us", &id, &action) >= 0 && action)
        static_cast<DesktopNotifier*>(notifier)->OnAction(id, action);
    return 0;
}

std::string Describe(int code, const sd_bus_error* error) {
    if (error && sd_bus_error_is_set(error))
        return std::string(error->name) + ": " + (error->message ? error->message : "");
    return std::strerror(-code);
}

// Throws NotifierError when an sd-bus call returned a negative errno.
void Check(int code, const char* what, const sd_bus_error* error = nullptr) {
    if (code < 0) throw NotifierError(std::string(what) + " failed (" + Describe(code, error) + ")");
}

}  // namespace

DesktopNotifier::DesktopNotifier() {
    Check(sd_bus_open_user(&bus_), "connecting to the session bus");
    const int matched = sd_bus_match_signal(bus_, &actionSlot_, nullptr, kPath, kInterface, "ActionInvoked",
                                            &OnActionInvoked, this);
    if (matched < 0) {
        sd_bus_flush_close_unref(bus_);
        Check(matched, "listening for ActionInvoked");
    }
}

DesktopNotifier::~DesktopNotifier() {
    sd_bus_slot_unref(actionSlot_);
    sd_bus_flush_close_unref(bus_);
}

std::uint32_t DesktopNotifier::Show(const DesktopNotification& n) {
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error{};  // SD_BUS_ERROR_NULL, whose C compound literal clang refuses in C++
    std::uint32_t id = 0;
    try {
        Check(sd_bus_message_new_method_call(bus_, &call, kService, kPath, kInterface, "Notify"),
              "building the Notify call");
        // app_name, replaces_id, app_icon, summary, body, actions (key, label pairs), hints, timeout
        Check(sd_bus_message_append(call, "susss", n.appName.c_str(), 0u, n.icon.c_str(), n.title.c_str(),
                                    n.body.c_str()),
              "building the Notify call");
        Check(sd_bus_message_append(call, "as", 2, "default", "Open"), "building the Notify call");
        Check(sd_bus_message_append(call, "a{sv}", 2, "desktop-entry", "s", n.desktopEntry.c_str(), "urgency",
                                    "y", kUrgencyNormal),
              "building the Notify call");
        Check(sd_bus_message_append(call, "i", -1), "building the Notify call");
        Check(sd_bus_call(bus_, call, kCallTimeoutUsec, &error, &reply), "Notify", &error);
        Check(sd_bus_message_read(reply, "u", &id), "reading the Notify reply");
    } catch (...) {
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
        sd_bus_message_unref(call);
        throw;
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    shown_.insert(id);
    return id;
}

void DesktopNotifier::Poll() {
    // Each call handles at most one message; a positive result means there may be more.
    for (int i = 0; i < 64; ++i) {
        if (sd_bus_process(bus_, nullptr) <= 0) return;
    }
}

int DesktopNotifier::fd() const {
    return sd_bus_get_fd(bus_);
}

void DesktopNotifier::OnAction(std::uint32_t id, const std::string& action) {
    if (action == "default" && shown_.count(id) && onActivated_) onActivated_(id);
}

}  // namespace services
