/*
 * Keeps configuration values in memory behind one mutex and answers lookups from activated values
 * first, then from defaults. A fetch reads the server file into a pending set, and activation
 * later moves that set over the active one, so a fetch alone changes no lookup. The constructor
 * restores the saved state; fetches that get past the freshness check and activations that find a
 * pending set write it back. Completion callbacks are posted to the main thread. A slot per
 * runtime holds an installed service or creates the file-based one on first use.
 */
#include "services/remote_config/file_remote_config_service.h"

#include <ctime>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/atomic_file.h"

namespace services {

namespace {

using TimePoint = ConfigInfo::TimePoint;

// Times are stored as whole milliseconds since the clock's epoch, so finer digits are lost. A
// default TimePoint becomes 0 and FromMillis turns 0 back into it, which keeps "never fetched"
// intact across a save.
std::int64_t ToMillis(TimePoint t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}
TimePoint FromMillis(std::int64_t ms) {
    return TimePoint(std::chrono::milliseconds(ms));
}

// These words belong to the state file format: LoadState compares against the same ones, and a
// word it does not know is read back as pending.
const char* StatusName(LastFetchStatus s) {
    switch (s) {
        case LastFetchStatus::Success:
            return "success";
        case LastFetchStatus::Failure:
            return "failure";
        case LastFetchStatus::Pending:
            return "pending";
    }
    return "pending";
}
const char* ReasonName(FetchFailureReason r) {
    switch (r) {
        case FetchFailureReason::Unknown:
            return "unknown";
        case FetchFailureReason::Error:
            return "error";
        case FetchFailureReason::Throttled:
            return "throttled";
    }
    return "unknown";
}

engine::Json ValuesJson(const std::map<std::string, std::string>& values) {
    // Starting from an explicit object makes an empty map come out as {}. A null under "active"
    // would be refused by ValuesFrom on the next load.
    engine::Json out = engine::Json::object();
    for (const auto& [k, v] : values) out[k] = v;
    return out;
}

std::map<std::string, std::string> ValuesFrom(const engine::Json& json, const char* field) {
    if (!json.is_object()) throw std::runtime_error(std::string(field) + ": expected an object");
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : json.items()) {
        // SaveState writes only strings here, so another type makes the whole state unusable: the
        // exception reaches LoadState, which drops everything rather than keep a part.
        if (!v.is_string()) throw std::runtime_error(std::string(field) + ": " + k + ": expected a string");
        out[k] = v.get<std::string>();
    }
    return out;
}

// Brings a default into the text form that remote values have, so ConfigValue's conversions serve
// both. For example 42 becomes "42", 1.5 becomes "1.5" and true becomes "true", while a string
// stays without JSON quotes.
std::string DefaultText(const DefaultValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, bool>) {
                return v ? "true" : "false";
            } else {
                return engine::Json(v).dump();
            }
        },
        value);
}

}  // namespace

std::string FormatConfigTime(TimePoint time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    // gmtime_r fills the caller's own struct, where gmtime would use a buffer shared between
    // calls.
    gmtime_r(&t, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

FileRemoteConfigService::FileRemoteConfigService(std::filesystem::path folder)
    : FileRemoteConfigService(std::move(folder), Options{}) {}

FileRemoteConfigService::FileRemoteConfigService(std::filesystem::path folder, Options options)
    : folder_(std::move(folder)), options_(std::move(options)) {
    // No lock is needed here, as no other thread can know the object yet.
    LoadState();
}

TimePoint FileRemoteConfigService::Now() const {
    return options_.clock ? options_.clock() : std::chrono::system_clock::now();
}

void FileRemoteConfigService::Post(std::function<void()> work) {
    engine::Runtime::Current().mainThread().Post(std::move(work));
}

void FileRemoteConfigService::LoadState() {
    const auto file = stateFile();
    std::optional<std::string> text;
    try {
        text = engine::ReadFile(file);
    } catch (const std::exception& e) {
        engine::LogWarning(std::string("remote config: ") + e.what() + "; starting without remote values");
        return;
    }
    if (!text) return;
    try {
        engine::Json json = engine::ParseJsonText(*text, file.string());
        if (!json.is_object()) throw std::runtime_error("expected a JSON object");
        active_ = ValuesFrom(json.value("active", engine::Json::object()), "active");
        // Null or a missing field means nothing waits for activation. An empty object is
        // different: it is a fetched set without values, and activating it clears the active ones.
        if (json.contains("fetched") && !json["fetched"].is_null())
            fetched_ = ValuesFrom(json["fetched"], "fetched");
        const std::string status = json.value("lastFetchStatus", "pending");
        info_.lastFetchStatus = status == "success"   ? LastFetchStatus::Success
                                : status == "failure" ? LastFetchStatus::Failure
                                                      : LastFetchStatus::Pending;
        const std::string reason = json.value("lastFetchFailureReason", "unknown");
        info_.lastFetchFailureReason = reason == "error"       ? FetchFailureReason::Error
                                       : reason == "throttled" ? FetchFailureReason::Throttled
                                                               : FetchFailureReason::Unknown;
        info_.fetchTime = FromMillis(json.value("fetchTime", std::int64_t{0}));
        info_.throttledEndTime = FromMillis(json.value("throttledEndTime", std::int64_t{0}));
        // Restoring the fetch times, oldest first, makes throttling continue across a restart.
        for (const auto& t : json.value("recentFetches", engine::Json::array())) {
            if (!t.is_number_integer())
                throw std::runtime_error("recentFetches: expected times in milliseconds");
            recentFetches_.push_back(FromMillis(t.get<std::int64_t>()));
        }
    } catch (const std::exception& e) {
        // The fields are filled one by one, so a bad entry late in the file finds the earlier ones
        // already set. All are reset, so the service never starts from half a state.
        active_.clear();
        fetched_.reset();
        info_ = ConfigInfo{};
        recentFetches_.clear();
        std::string where = file.string();
        try {
            where = engine::KeepAside(file, "unreadable").string();
        } catch (const std::exception&) {
        }
        engine::LogWarning("remote config: " + file.string() + " is unreadable (" + e.what() + "); kept as " +
                           where + ", starting without remote values");
    }
}

// Callers hold mutex_, since this reads the shared fields without locking. Defaults are not
// written, so the app has to set them again on each run.
void FileRemoteConfigService::SaveState() const {
    engine::Json json = engine::Json::object();
    json["active"] = ValuesJson(active_);
    json["fetched"] = fetched_ ? ValuesJson(*fetched_) : engine::Json(nullptr);
    json["lastFetchStatus"] = StatusName(info_.lastFetchStatus);
    json["lastFetchFailureReason"] = ReasonName(info_.lastFetchFailureReason);
    json["fetchTime"] = ToMillis(info_.fetchTime);
    json["throttledEndTime"] = ToMillis(info_.throttledEndTime);
    engine::Json recent = engine::Json::array();
    for (TimePoint t : recentFetches_) recent.push_back(ToMillis(t));
    json["recentFetches"] = std::move(recent);
    try {
        // A failed write is only logged. The values in memory stay in force and the caller's
        // result does not change.
        engine::WriteFileAtomically(stateFile(), json.dump(2) + "\n");
    } catch (const std::exception& e) {
        engine::LogWarning(std::string("remote config: ") + e.what());
    }
}

void FileRemoteConfigService::SetDefaultsAsync(const std::map<std::string, DefaultValue>& defaults,
                                               std::function<void(TaskStatus)> done) {
    {
        std::lock_guard lock(mutex_);
        // The new map replaces the whole set, so a key missing from it loses its earlier default.
        defaults_.clear();
        for (const auto& [key, value] : defaults) defaults_[key] = DefaultText(value);
    }
    Post([done = std::move(done)] {
        if (done) done(TaskStatus::RanToCompletion);
    });
}

ConfigValue FileRemoteConfigService::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    // An activated value wins even when its text is empty. A key found in neither map yields empty
    // text marked StaticValue.
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::RemoteValue};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::DefaultValue};
    return {};
}

// Does the work of FetchAsync, which calls it with mutex_ held. It does not touch active_.
TaskStatus FileRemoteConfigService::Fetch(double cacheExpirationSeconds) {
    const TimePoint now = Now();
    const bool fetchedBefore = info_.fetchTime != TimePoint{};
    // An expiration of zero or less skips the freshness check. With 600 seconds and a last success
    // at 1000, a call at 1599 is answered without reading the file, and one at 1600 goes on.
    if (fetchedBefore && cacheExpirationSeconds > 0 &&
        now - info_.fetchTime < std::chrono::duration<double>(cacheExpirationSeconds)) {
        // The values of the last successful fetch are fresh enough.
        info_.lastFetchStatus = LastFetchStatus::Success;
        info_.lastFetchFailureReason = FetchFailureReason::Unknown;
        return TaskStatus::RanToCompletion;
    }
    // Times are appended as fetches happen, so the oldest is in front and trimming can stop at the
    // first one still inside the window.
    while (!recentFetches_.empty() && now - recentFetches_.front() >= options_.throttleWindow) {
        recentFetches_.pop_front();
    }
    if (static_cast<int>(recentFetches_.size()) >= options_.maxFetchesPerWindow) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Throttled;
        // Fetching opens again when the oldest counted fetch leaves the window. With 5 per 3600
        // seconds and fetches at 0, 600, 1200, 1800 and 2400, a sixth at 3000 is refused with an
        // end time of 3600. The refused call is not counted itself.
        info_.throttledEndTime = recentFetches_.front() + options_.throttleWindow;
        SaveState();
        return TaskStatus::Faulted;
    }
    // Counted before the file is read, so a fetch that fails also uses up one of the allowed ones.
    recentFetches_.push_back(now);
    Values values;
    try {
        // When there is no text to read, the set stays empty and the fetch still succeeds.
        if (auto text = engine::ReadFile(serverFile()))
            values = ParseRemoteValues(*text, serverFile().string());
    } catch (const std::exception& e) {
        engine::LogWarning(std::string("remote config: ") + e.what());
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Error;
        SaveState();
        return TaskStatus::Faulted;
    }
    // Reached only after parsing succeeded, so a failed fetch leaves the earlier pending set and
    // fetchTime alone. A set not yet activated is replaced, not merged.
    fetched_ = std::move(values);
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.lastFetchFailureReason = FetchFailureReason::Unknown;
    info_.fetchTime = now;
    SaveState();
    return TaskStatus::RanToCompletion;
}

void FileRemoteConfigService::FetchAsync(double cacheExpirationSeconds,
                                         std::function<void(TaskStatus)> done) {
    {
        std::lock_guard lock(mutex_);
        info_.lastFetchStatus = LastFetchStatus::Pending;
    }
    // The "server" answers on a later frame, as a network would.
    std::weak_ptr<const char> alive = alive_;
    // The posted work holds a plain this, so it checks alive first. If the service is gone by
    // then, the fetch is dropped and done does not run.
    Post([this, alive, cacheExpirationSeconds, done = std::move(done)] {
        if (alive.expired()) return;
        TaskStatus status;
        {
            std::lock_guard lock(mutex_);
            status = Fetch(cacheExpirationSeconds);
        }
        // Runs after the lock is released: done may call GetValue or ActivateAsync, which lock the
        // same non-recursive mutex.
        if (done) done(status);
    });
}

void FileRemoteConfigService::ActivateAsync(std::function<void(TaskStatus, bool)> done) {
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        if (fetched_) {
            // Compared before the move empties the fetched set. Activation takes effect inside
            // this call; only the report through done waits.
            changed = *fetched_ != active_;
            active_ = std::move(*fetched_);
            // Moving from the optional's content leaves it engaged, so it is reset. A second
            // activation without a new fetch then changes nothing and reports false.
            fetched_.reset();
            SaveState();
        }
    }
    Post([done = std::move(done), changed] {
        if (done) done(TaskStatus::RanToCompletion, changed);
    });
}

ConfigInfo FileRemoteConfigService::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

namespace {
struct RemoteConfigSlot {
    explicit RemoteConfigSlot(engine::Runtime&) {}
    std::shared_ptr<RemoteConfigService> service;
};
}  // namespace

RemoteConfigService& CurrentRemoteConfigService() {
    engine::Runtime& runtime = engine::Runtime::Current();
    auto& slot = runtime.Extension<RemoteConfigSlot>();
    // Creation waits for the first request, and the constructor then loads the saved state. After
    // a null install the slot is empty, so the next request builds a new local service from the
    // file.
    if (!slot.service) slot.service = std::make_shared<FileRemoteConfigService>(runtime.dataFolder());
    return *slot.service;
}

void InstallRemoteConfigService(std::shared_ptr<RemoteConfigService> service) {
    // This drops the slot's share of the previous service, so references obtained earlier must not
    // be used afterwards unless someone else owns it.
    engine::Runtime::Current().Extension<RemoteConfigSlot>().service = std::move(service);
}

}  // namespace services
