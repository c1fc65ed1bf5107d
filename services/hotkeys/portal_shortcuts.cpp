#include "services/hotkeys/portal_shortcuts.h"

#include <systemd/sd-bus.h>

#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/host/fd_waker.h"
#include "services/hotkeys/portal_trigger.h"

namespace services {
namespace {

using engine::GlobalHotkeys;
using engine::HotkeyChord;

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kShortcuts = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
constexpr const char* kSession = "org.freedesktop.portal.Session";
// The methods answer at once (what the user decides comes later, in the Response signal).
constexpr std::uint64_t kCallTimeoutUsec = 10'000'000;
// Request::Response codes: 0 success, 1 the user cancelled, 2 ended another way.
constexpr std::uint32_t kResponseSuccess = 0;
constexpr std::uint32_t kResponseCancelled = 1;

std::string Describe(const sd_bus_error* error) {
    if (!error || !sd_bus_error_is_set(error)) return "no reason given";
    return std::string(error->name) + ": " + (error->message ? error->message : "");
}

// Why a method call of the portal failed, in the words the settings show.
std::string WhyCallFailed(const sd_bus_error* error) {
    if (sd_bus_error_has_names(error, SD_BUS_ERROR_SERVICE_UNKNOWN, SD_BUS_ERROR_NAME_HAS_NO_OWNER))
        return "there is no desktop portal on the session bus";
    if (sd_bus_error_has_names(error, SD_BUS_ERROR_UNKNOWN_METHOD, SD_BUS_ERROR_UNKNOWN_INTERFACE,
                               SD_BUS_ERROR_UNKNOWN_OBJECT))
        return "the desktop portal has no global shortcuts";
    return "the desktop portal's global shortcuts failed (" + Describe(error) + ")";
}

// The results of a Response: the session handle, and the ids of the shortcuts bound.
struct Results {
    std::string sessionHandle;
    std::set<std::string> shortcutIds;
    bool ok = true;
};

bool ReadShortcutIds(sd_bus_message* m, std::set<std::string>& ids) {
    if (sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, "(sa{sv})") < 0) return false;
    for (;;) {
        const int entered = sd_bus_message_enter_container(m, SD_BUS_TYPE_STRUCT, "sa{sv}");
        if (entered < 0) return false;
        if (entered == 0) break;
        const char* id = nullptr;
        if (sd_bus_message_read(m, "s", &id) < 0 || sd_bus_message_skip(m, "a{sv}") < 0 ||
            sd_bus_message_exit_container(m) < 0)
            return false;
        ids.insert(id);
    }
    return sd_bus_message_exit_container(m) >= 0;
}

Results ReadResults(sd_bus_message* m) {
    Results results;
    results.ok = false;
    if (sd_bus_message_enter_container(m, SD_BUS_TYPE_ARRAY, "{sv}") < 0) return results;
    for (;;) {
        const int entered = sd_bus_message_enter_container(m, SD_BUS_TYPE_DICT_ENTRY, "sv");
        if (entered < 0) return results;
        if (entered == 0) break;
        const char* key = nullptr;
        char type = 0;
        const char* contents = nullptr;
        if (sd_bus_message_read(m, "s", &key) < 0 || sd_bus_message_peek_type(m, &type, &contents) < 0)
            return results;
        const std::string name = key;
        const std::string inside = contents ? contents : "";
        if (name == "session_handle" && (inside == "s" || inside == "o")) {
            // A string in the documented results; some portals send an object path.
            const char* handle = nullptr;
            if (sd_bus_message_enter_container(m, SD_BUS_TYPE_VARIANT, inside.c_str()) < 0 ||
                sd_bus_message_read_basic(m, inside[0], &handle) < 0 || sd_bus_message_exit_container(m) < 0)
                return results;
            results.sessionHandle = handle;
        } else if (name == "shortcuts" && inside == "a(sa{sv})") {
            if (sd_bus_message_enter_container(m, SD_BUS_TYPE_VARIANT, inside.c_str()) < 0 ||
                !ReadShortcutIds(m, results.shortcutIds) || sd_bus_message_exit_container(m) < 0)
                return results;
        } else if (sd_bus_message_skip(m, "v") < 0) {
            return results;
        }
        if (sd_bus_message_exit_container(m) < 0) return results;
    }
    results.ok = sd_bus_message_exit_container(m) >= 0;
    return results;
}

class PortalShortcuts final : public GlobalHotkeys {
  public:
    explicit PortalShortcuts(sd_bus* bus) : bus_(bus) {
        waker_.emplace(sd_bus_get_fd(bus_));
        const char* unique = nullptr;
        if (sd_bus_get_unique_name(bus_, &unique) < 0 || !unique) {
            Fail("the session bus gave no name to this connection");
            return;
        }
        // Request and session handles end in the caller's name without the ':' and with
        // '_' for '.': ":1.42" is "1_42".
        sender_ = unique + (unique[0] == ':' ? 1 : 0);
        for (char& c : sender_) {
            if (c == '.') c = '_';
        }
        if (sd_bus_match_signal_async(bus_, &activatedSlot_, nullptr, kPortalPath, kShortcuts, "Activated",
                                      &OnActivated, nullptr, this) < 0) {
            Fail("cannot listen for the desktop portal's shortcuts");
            return;
        }
        CreateSession();
    }

    ~PortalShortcuts() override {
        waker_.reset();  // its thread watches the connection closed below
        ForgetRequest();
        sd_bus_slot_unref(activatedSlot_);
        sd_bus_slot_unref(closedSlot_);
        if (!sessionHandle_.empty()) {
            // The portal drops the shortcuts with the session; nothing waits for its answer.
            sd_bus_message* close = nullptr;
            if (sd_bus_message_new_method_call(bus_, &close, kPortal, sessionHandle_.c_str(), kSession,
                                               "Close") >= 0) {
                sd_bus_message_set_expect_reply(close, 0);
                sd_bus_send(bus_, close, nullptr);
            }
            sd_bus_message_unref(close);
        }
        sd_bus_flush_close_unref(bus_);
    }

    PortalShortcuts(const PortalShortcuts&) = delete;
    PortalShortcuts& operator=(const PortalShortcuts&) = delete;

    Grab Take(const HotkeyChord& chord, const std::string& description) override {
        const std::string trigger = PortalTrigger(chord);
        if (trigger.empty()) return Grab::Unsupported;
        wanted_[chord.ToString()] = Shortcut{chord, description, trigger};
        dirty_ = true;
        BindWanted();
        return Grab::Grabbed;
    }

    void Release(const HotkeyChord& chord) override {
        if (wanted_.erase(chord.ToString()) == 0) return;
        dirty_ = true;
        BindWanted();
    }

    std::vector<HotkeyChord> Poll() override {
        waker_->Read();
        int processed = 0;
        while ((processed = sd_bus_process(bus_, nullptr)) > 0) {
        }
        if (processed < 0 && failure_.empty()) Fail("the session bus connection broke");
        BindWanted();
        return std::exchange(pressed_, {});
    }

    std::vector<HotkeyChord> Refused() override { return std::exchange(refused_, {}); }
    std::string Failure() const override { return failure_; }

  private:
    struct Shortcut {
        HotkeyChord chord;
        std::string description;
        std::string trigger;
    };
    enum class Asked { Nothing, Session, Bind };

    void Fail(std::string why) {
        if (failure_.empty()) failure_ = std::move(why);
        ForgetRequest();
    }

    // A request's Response comes on the path its handle_token names; it is listened for
    // before the call (the bus takes a connection's messages in order), so an answer cannot
    // slip by between the call and the match. Matches are added without waiting: a call that
    // waits reads what arrives meanwhile into sd-bus's queue, where the waker cannot see it.
    std::string NewRequest() {
        ForgetRequest();
        const std::string token = "honkaroo_" + std::to_string(++tokens_);
        ListenForResponse(std::string(kPortalPath) + "/request/" + sender_ + "/" + token);
        return token;
    }

    void ListenForResponse(const std::string& path) {
        sd_bus_slot_unref(responseSlot_);
        responseSlot_ = nullptr;
        requestPath_ = path;
        if (sd_bus_match_signal_async(bus_, &responseSlot_, nullptr, path.c_str(), kRequest, "Response",
                                      &OnResponse, nullptr, this) < 0)
            Fail("cannot listen for the desktop portal's answers");
    }

    void ForgetRequest() {
        responseSlot_ = sd_bus_slot_unref(responseSlot_);
        callSlot_ = sd_bus_slot_unref(callSlot_);
        asked_ = Asked::Nothing;
    }

    void CreateSession() {
        const std::string token = NewRequest();
        const std::string sessionToken = "honkaroo_session_" + std::to_string(++tokens_);
        if (!failure_.empty()) return;
        const int sent = sd_bus_call_method_async(
            bus_, &callSlot_, kPortal, kPortalPath, kShortcuts, "CreateSession", &OnReply, this, "a{sv}", 2,
            "handle_token", "s", token.c_str(), "session_handle_token", "s", sessionToken.c_str());
        if (sent < 0)
            return Fail(std::string("cannot ask the desktop portal (") + std::strerror(-sent) + ")");
        asked_ = Asked::Session;
    }

    // Binds every chord wanted, in one request, once the session is there and no other request
    // waits; the portal takes the list as the session's whole set.
    void BindWanted() {
        if (!dirty_ || sessionHandle_.empty() || asked_ != Asked::Nothing || !failure_.empty()) return;
        dirty_ = false;
        // A table without hotkeys asks nothing (a desktop may show a dialog for each request).
        if (wanted_.empty() && !askedToBind_) return;
        askedToBind_ = true;
        const std::string token = NewRequest();
        if (!failure_.empty()) return;
        sd_bus_message* call = nullptr;
        int r =
            sd_bus_message_new_method_call(bus_, &call, kPortal, kPortalPath, kShortcuts, "BindShortcuts");
        if (r >= 0) r = sd_bus_message_append(call, "o", sessionHandle_.c_str());
        if (r >= 0) r = sd_bus_message_open_container(call, SD_BUS_TYPE_ARRAY, "(sa{sv})");
        asking_.clear();
        for (const auto& [id, shortcut] : wanted_) {
            if (r >= 0) {
                r = sd_bus_message_append(call, "(sa{sv})", id.c_str(), 2, "description", "s",
                                          shortcut.description.c_str(), "preferred_trigger", "s",
                                          shortcut.trigger.c_str());
            }
            asking_.insert(id);
        }
        if (r >= 0) r = sd_bus_message_close_container(call);
        // No parent window: a Wayland window has a handle for the portal only once exported.
        if (r >= 0) r = sd_bus_message_append(call, "sa{sv}", "", 1, "handle_token", "s", token.c_str());
        if (r >= 0) r = sd_bus_call_async(bus_, &callSlot_, call, &OnReply, this, kCallTimeoutUsec);
        sd_bus_message_unref(call);
        if (r < 0) return Fail(std::string("cannot ask the desktop portal (") + std::strerror(-r) + ")");
        asked_ = Asked::Bind;
    }

    // The method's reply: an error, or the request's handle (an older portal may choose a
    // handle of its own rather than the one the token names).
    static int OnReply(sd_bus_message* reply, void* self, sd_bus_error*) {
        auto* portal = static_cast<PortalShortcuts*>(self);
        portal->callSlot_ = sd_bus_slot_unref(portal->callSlot_);
        if (sd_bus_message_is_method_error(reply, nullptr)) {
            portal->Fail(WhyCallFailed(sd_bus_message_get_error(reply)));
            return 0;
        }
        const char* handle = nullptr;
        if (sd_bus_message_read(reply, "o", &handle) >= 0 && handle && portal->requestPath_ != handle)
            portal->ListenForResponse(handle);
        return 0;
    }

    static int OnResponse(sd_bus_message* message, void* self, sd_bus_error*) {
        auto* portal = static_cast<PortalShortcuts*>(self);
        std::uint32_t response = 2;
        if (sd_bus_message_read(message, "u", &response) < 0) response = 2;
        const Results results = response == kResponseSuccess ? ReadResults(message) : Results{};
        const Asked asked = portal->asked_;
        portal->ForgetRequest();
        if (asked == Asked::Session) portal->OnSession(response, results);
        if (asked == Asked::Bind) portal->OnBound(response, results);
        return 0;
    }

    void OnSession(std::uint32_t response, const Results& results) {
        if (response != kResponseSuccess) return Fail("the desktop portal refused a shortcuts session");
        if (!results.ok || results.sessionHandle.empty())
            return Fail("the desktop portal named no shortcuts session");
        sessionHandle_ = results.sessionHandle;
        // The desktop may end the session itself (e.g. when the user revokes the shortcuts).
        sd_bus_match_signal_async(bus_, &closedSlot_, nullptr, sessionHandle_.c_str(), kSession, "Closed",
                                  &OnClosed, nullptr, this);
        dirty_ = true;
        BindWanted();
    }

    void OnBound(std::uint32_t response, const Results& results) {
        if (response == kResponseCancelled)
            return Fail("the shortcuts were declined in the desktop's dialog");
        if (response != kResponseSuccess || !results.ok)
            return Fail("the desktop portal did not bind the shortcuts");
        // What the portal left out of its answer is not bound: the user or the desktop said no.
        for (const std::string& id : asking_) {
            if (results.shortcutIds.count(id) > 0) continue;
            if (auto it = wanted_.find(id); it != wanted_.end()) {
                refused_.push_back(it->second.chord);
                wanted_.erase(it);
            }
        }
        BindWanted();
    }

    static int OnActivated(sd_bus_message* message, void* self, sd_bus_error*) {
        auto* portal = static_cast<PortalShortcuts*>(self);
        const char* session = nullptr;
        const char* id = nullptr;
        if (sd_bus_message_read(message, "os", &session, &id) < 0 || portal->sessionHandle_ != session)
            return 0;
        if (auto it = portal->wanted_.find(id); it != portal->wanted_.end())
            portal->pressed_.push_back(it->second.chord);
        return 0;
    }

    static int OnClosed(sd_bus_message*, void* self, sd_bus_error*) {
        auto* portal = static_cast<PortalShortcuts*>(self);
        portal->sessionHandle_.clear();
        portal->Fail("the desktop ended the shortcuts session");
        return 0;
    }

    sd_bus* bus_;
    std::string sender_;
    unsigned tokens_ = 0;
    sd_bus_slot* activatedSlot_ = nullptr;
    sd_bus_slot* closedSlot_ = nullptr;
    // The one request waiting for its Response at a time, and its method call's reply.
    sd_bus_slot* responseSlot_ = nullptr;
    sd_bus_slot* callSlot_ = nullptr;
    std::string requestPath_;
    Asked asked_ = Asked::Nothing;
    std::string sessionHandle_;
    // The shortcuts by id (the chord's text), and whether the portal has yet to hear of a change.
    std::map<std::string, Shortcut> wanted_;
    bool dirty_ = false;
    bool askedToBind_ = false;
    std::set<std::string> asking_;  // the ids of the bind request waiting
    std::vector<HotkeyChord> pressed_;
    std::vector<HotkeyChord> refused_;
    std::string failure_;
    std::optional<engine::FdWaker> waker_;
};

}  // namespace

std::unique_ptr<engine::GlobalHotkeys> OpenPortalShortcuts(std::string& whyNot) {
    sd_bus* bus = nullptr;
    if (const int r = sd_bus_open_user(&bus); r < 0) {
        whyNot = std::string("there is no session bus (") + std::strerror(-r) + ")";
        return nullptr;
    }
    return std::make_unique<PortalShortcuts>(bus);
}

}  // namespace services
