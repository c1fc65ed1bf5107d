/*
 * Holds notification channels and the notifications scheduled on them in two vectors and mirrors
 * both to one JSON file. The constructor reads the file through Load; after that the changing
 * methods edit the vectors and call Store, which rewrites the whole file from them. Whole checks
 * the integers on the way in, so a stored number either fits its field or makes the load fail.
 * nextId_ is not stored: Load works it out again from the ids it finds.
 */
#include "services/notifications/local_notifications.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/json_depth.h"
#include "engine/core/log.h"
#include "engine/host/atomic_file.h"

namespace services {

using Json = nlohmann::ordered_json;

namespace {

// A whole number of the stored file. A fraction, text or a number the field cannot hold makes
// the file unreadable (kept aside) instead of being converted with undefined results.
template <typename T>
T Whole(const Json& object, const char* key, std::optional<T> fallback = std::nullopt) {
    auto it = object.find(key);
    // Without a fallback the key is required: a scheduled entry lacking "id" makes the whole load
    // fail, while a missing "repeatSeconds" becomes 0.
    if (it == object.end()) {
        if (fallback) return *fallback;
        throw std::runtime_error(std::string("\"") + key + "\" is missing");
    }
    if (!it->is_number_integer())
        throw std::runtime_error(std::string("\"") + key + "\": expected a whole number");
    const std::int64_t value = it->get<std::int64_t>();
    // The parser stores non-negative numbers as unsigned, and they may exceed what std::int64_t
    // holds, so they are compared as std::uint64_t. 18446744073709551615 would turn into -1 in
    // `value` and pass the signed test; here it is above the maximum of T and is refused.
    if (it->is_number_unsigned()
            ? it->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max())
            : value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
        throw std::runtime_error(std::string("\"") + key + "\": " + it->dump() + " is out of range");
    }
    return static_cast<T>(value);
}

}  // namespace

LocalNotifications::LocalNotifications(std::filesystem::path file, Access access)
    : file_(std::move(file)), access_(access) {
    Load();
}

void LocalNotifications::Load() {
    try {
        std::optional<std::string> text = engine::ReadFile(file_);
        if (!text) return;
        // Parsing and copying recurse once per level: deep text is refused before either.
        if (auto at = engine::FindNestingBeyond(*text, 256)) {
            throw std::runtime_error("nested deeper than 256 levels at line " + std::to_string(at->line) +
                                     ", column " + std::to_string(at->column));
        }
        Json json = Json::parse(*text);
        // at() throws when the array is absent, so Store has to write both arrays even when they
        // are empty.
        for (const Json& c : json.at("channels")) {
            channels_.push_back({c.at("id").get<std::string>(), c.value("name", ""),
                                 c.value("description", ""),
                                 static_cast<Importance>(Whole<int>(c, "importance", 3))});
        }
        for (const Json& s : json.at("scheduled")) {
            const Json& n = s.at("notification");
            scheduled_.push_back({Whole<int>(s, "id"),
                                  s.at("channel").get<std::string>(),
                                  {n.value("title", ""), n.value("text", ""), n.value("fireTime", ""),
                                   Whole<long long>(n, "repeatSeconds", 0), Whole<int>(n, "badgeNumber", 0),
                                   n.value("smallIcon", ""), n.value("largeIcon", "")}});
            // Ids 4, 9 and 2 in the file leave nextId_ at 10, so a new notification cannot take
            // the id of one loaded here.
            nextId_ = std::max(nextId_, scheduled_.back().id + 1);
        }
    } catch (const std::exception& e) {
        if (access_ == Access::ReadOnly)
            throw std::runtime_error(file_.string() + " could not be read (" + e.what() +
                                     "); it was left as it is");
        // Setting the file aside has to come before any Store, which writes to the same path and
        // would replace the unreadable contents.
        auto kept = engine::KeepAside(file_, "unreadable");
        engine::LogWarning(file_.string() + " could not be read (" + e.what() + "); it was kept as " +
                           kept.string());
        // The failure may have come halfway, with some entries already added. Dropping them makes
        // the object start empty instead of with part of the old schedule.
        channels_.clear();
        scheduled_.clear();
    }
}

void LocalNotifications::Store() const {
    if (access_ == Access::ReadOnly)
        throw std::logic_error("notifications opened read-only cannot be changed");
    Json json;
    json["channels"] = Json::array();
    for (const auto& c : channels_) {
        json["channels"].push_back(Json{{"id", c.id},
                                        {"name", c.name},
                                        {"description", c.description},
                                        {"importance", static_cast<int>(c.importance)}});
    }
    json["scheduled"] = Json::array();
    for (const auto& s : scheduled_) {
        const Notification& n = s.notification;
        json["scheduled"].push_back(Json{{"id", s.id},
                                         {"channel", s.channel},
                                         {"notification",
                                          {{"title", n.title},
                                           {"text", n.text},
                                           {"fireTime", n.fireTime},
                                           {"repeatSeconds", n.repeatSeconds},
                                           {"badgeNumber", n.badgeNumber},
                                           {"smallIcon", n.smallIcon},
                                           {"largeIcon", n.largeIcon}}}});
    }
    // The text is complete before the write starts: dump throws on a string that is not valid
    // UTF-8, and the file then keeps its previous contents.
    engine::WriteFileAtomically(file_, json.dump(2) + "\n");
}

// Only the channel goes; notifications scheduled on it stay listed and stored until
// CancelScheduledOnChannel is called with the same id.
void LocalNotifications::DeleteNotificationChannel(const std::string& id) {
    std::erase_if(channels_, [&](const Channel& c) { return c.id == id; });
    Store();
}

void LocalNotifications::RegisterNotificationChannel(const Channel& channel) {
    // Registering an id again replaces the old channel and moves it to the end of the list. Its
    // scheduled notifications are untouched because they refer to it by id.
    std::erase_if(channels_, [&](const Channel& c) { return c.id == channel.id; });
    channels_.push_back(channel);
    Store();
}

int LocalNotifications::SendNotification(const Notification& notification, const std::string& channel) {
    auto known =
        std::find_if(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.id == channel; });
    if (known == channels_.end()) throw std::invalid_argument("no notification channel '" + channel + "'");
    // The id is taken after the channel check, so a refused call uses none up.
    const int id = nextId_++;
    scheduled_.push_back({id, channel, notification});
    Store();
    return id;
}

int LocalNotifications::CancelScheduledOnChannel(const std::string& channel) {
    const auto removed = std::erase_if(scheduled_, [&](const Scheduled& s) { return s.channel == channel; });
    if (removed) Store();
    return static_cast<int>(removed);
}

std::string LocalNotifications::Describe() const {
    if (scheduled_.empty()) return "no notifications scheduled\n";
    std::string out;
    for (const auto& s : scheduled_) {
        const Notification& n = s.notification;
        // 86400 is the number of seconds in a day, so that repeat reads "daily"; 3600 reads "every
        // 3600 s".
        std::string repeat = n.repeatSeconds == 86400 ? "daily"
                             : n.repeatSeconds == 0   ? "once"
                                                      : "every " + std::to_string(n.repeatSeconds) + " s";
        out += s.channel + "\t" + n.title + "\t" + n.text + "\t" + n.fireTime + "\t" + repeat + "\n";
    }
    return out;
}

}  // namespace services
