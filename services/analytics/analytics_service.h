#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace services {

// Outcome of the analytics service's dependency check; only Available means it can be used.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

// One event parameter: a name and a string or double value.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;

    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
};

// The service's predefined event and parameter names.
namespace analytics_names {
inline constexpr const char* kEventLevelStart = "level_start";
inline constexpr const char* kEventLevelEnd = "level_end";
inline constexpr const char* kEventSelectContent = "select_content";
inline constexpr const char* kParameterLevelName = "level_name";
inline constexpr const char* kParameterSuccess = "success";
inline constexpr const char* kParameterContentType = "content_type";
}  // namespace analytics_names

// A mobile analytics service: a dependency check that completes on a worker thread, and
// named events with ordered parameters.
class AnalyticsService {
  public:
    using DependencyContinuation = std::function<void(DependencyStatus)>;
    virtual ~AnalyticsService() = default;

    // Checks (and would fix) what the service needs, then calls `continuation` on a worker
    // thread with the status. Returns at once.
    virtual void CheckAndFixDependenciesAsync(DependencyContinuation continuation) = 0;
    // Records an event. Throws std::invalid_argument for an empty name.
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    void LogEvent(const std::string& name) { LogEvent(name, {}); }
};

// The service the app talks to in the current runtime: the one installed there (a test's
// fake), else the local file-backed service over the runtime's data folder.
AnalyticsService& CurrentAnalyticsService();
// Installs `service` for the current runtime; null goes back to the local service.
void InstallAnalyticsService(std::shared_ptr<AnalyticsService> service);

}  // namespace services
