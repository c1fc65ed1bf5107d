/*
 * Writes analytics events as JSON lines and answers the dependency check from a config file in the
 * same folder. An event goes through EventLine into the log, and a failed append costs that event
 * and a warning, not an exception. A dependency check reads its status on the calling thread, then
 * hands it to a worker thread that runs the continuation; the destructor joins those workers.
 */
#include "services/analytics/file_analytics_service.h"

#include <fstream>
#include <stdexcept>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace services {

namespace {

// Indexed by the numeric value of DependencyStatus, so the order must match the enum: index 3 is
// UnavailableMissing.
constexpr const char* kStatusNames[] = {
    "Available",           "UnavailableDisabled",   "UnavailableInvalid",
    "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
    "UnavailableUpdating", "UnavailableOther",
};

std::optional<DependencyStatus> StatusFrom(const engine::Json& value) {
    // Only JSON integers count as numbers: 5 gives UnavailableUpdaterequired, while 8, -1 and 5.0
    // give no status.
    if (value.is_number_integer()) {
        auto n = value.get<long long>();
        if (n >= 0 && n <= 7) return static_cast<DependencyStatus>(n);
    } else if (value.is_string()) {
        for (int i = 0; i <= 7; ++i) {
            if (value.get<std::string>() == kStatusNames[i]) return static_cast<DependencyStatus>(i);
        }
    }
    return std::nullopt;
}

}  // namespace

FileAnalyticsService::FileAnalyticsService(std::filesystem::path folder)
    : folder_(std::move(folder)), events_(folder_ / "analytics.jsonl") {}

FileAnalyticsService::~FileAnalyticsService() {
    for (auto& worker : workers_) {
        // Destroying a thread that is still joinable would terminate the process, so destruction
        // blocks until the continuations have returned.
        if (worker.joinable()) worker.join();
    }
}

DependencyStatus FileAnalyticsService::ReadDependencyStatus() const {
    const auto file = configFile();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return DependencyStatus::Available;
    try {
        engine::Json json = engine::ReadJsonFile(file);
        // Thrown only as far as the catch below, which turns every problem with the file into one
        // warning and UnavailableOther.
        if (!json.is_object()) throw std::runtime_error(file.string() + ": expected a JSON object");
        auto it = json.find("dependencyStatus");
        if (it == json.end()) return DependencyStatus::Available;
        if (auto status = StatusFrom(*it)) return *status;
        throw std::runtime_error(file.string() + ": dependencyStatus: expected 0..7 or a status name, got " +
                                 it->dump());
    } catch (const std::exception& e) {
        engine::LogWarning(std::string("analytics: ") + e.what() + "; the service counts as unavailable");
        return DependencyStatus::UnavailableOther;
    }
}

void FileAnalyticsService::CheckAndFixDependenciesAsync(DependencyContinuation continuation) {
    // Read before the thread starts, so the worker holds its own copy of the status and never
    // touches this object.
    const DependencyStatus status = ReadDependencyStatus();
    // Whatever the continuation posts to the main thread is expected there.
    std::shared_ptr<void> expected;
    // Without a current runtime this stays null, and the continuation still runs.
    if (engine::Runtime* runtime = engine::Runtime::TryCurrent()) expected = runtime->mainThread().Expect();
    std::lock_guard lock(mutex_);
    workers_.emplace_back([status, expected, continuation = std::move(continuation)]() mutable {
        if (continuation) continuation(status);
        expected.reset();  // whatever it had to post is posted
    });
}

std::string FileAnalyticsService::EventLine(const std::string& name,
                                            const std::vector<AnalyticsParameter>& parameters) {
    engine::Json params = engine::Json::array();
    for (const auto& p : parameters) {
        engine::Json value = std::holds_alternative<double>(p.value)
                                 ? engine::Json(std::get<double>(p.value))
                                 : engine::Json(std::get<std::string>(p.value));
        // Pairs in an array, unlike keys of an object, keep the parameters' order and any repeated
        // names.
        params.push_back(engine::Json::array({p.name, std::move(value)}));
    }
    engine::Json line = engine::Json::object();
    line["event"] = name;
    line["params"] = std::move(params);
    // Invalid UTF-8 in a name or value is replaced rather than failing the whole event.
    return line.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

void FileAnalyticsService::LogEvent(const std::string& name,
                                    const std::vector<AnalyticsParameter>& parameters) {
    if (name.empty()) throw std::invalid_argument("analytics: an event needs a name");
    // Append reports failure as a non-empty text; an empty one means the line was written.
    if (const auto error = events_.Append(EventLine(name, parameters)); !error.empty())
        engine::LogWarning("analytics: " + error + "; the event is lost");
}

}  // namespace services
