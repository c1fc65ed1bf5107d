#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "services/remote_config/remote_values.h"

namespace services {

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

// One value as the service hands it out: its text, readable as a string, a 64-bit integer,
// a double or a bool, and where it came from.
class ConfigValue {
  public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    const std::string& StringValue() const { return text_; }
    std::int64_t LongValue() const { return RemoteValueToLong(text_); }
    double DoubleValue() const { return RemoteValueToDouble(text_); }
    bool BooleanValue() const { return RemoteValueToBool(text_); }
    ValueSource source() const { return source_; }

  private:
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

using DefaultValue = std::variant<std::int64_t, double, bool, std::string>;

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Unknown, Error, Throttled };
// How an asynchronous call ended, as its continuation sees it.
enum class TaskStatus { RanToCompletion, Faulted, Canceled };

struct ConfigInfo {
    using TimePoint = std::chrono::system_clock::time_point;
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Unknown;
    TimePoint fetchTime{};         // of the last successful fetch
    TimePoint throttledEndTime{};  // when fetching is allowed again after a throttled fetch
};

// A remote-configuration service: in-app defaults, active values, fetch and activate. Every
// continuation runs on the main thread, on a later frame.
class RemoteConfigService {
  public:
    virtual ~RemoteConfigService() = default;

    virtual void SetDefaultsAsync(const std::map<std::string, DefaultValue>& defaults,
                                  std::function<void(TaskStatus)> done) = 0;
    // The active value of `key`: an activated remote value, else the default, else empty.
    virtual ConfigValue GetValue(const std::string& key) const = 0;
    // Fetches the remote values unless the last successful fetch is younger than
    // `cacheExpirationSeconds`.
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(TaskStatus)> done) = 0;
    // Makes the last fetched values active; `done` learns whether anything changed.
    virtual void ActivateAsync(std::function<void(TaskStatus, bool changed)> done) = 0;
    virtual ConfigInfo Info() const = 0;
};

// "2024-05-14 10:33:12 UTC"
std::string FormatConfigTime(ConfigInfo::TimePoint time);

// The service of the current runtime: the one installed there, else the local one over the
// runtime's data folder.
RemoteConfigService& CurrentRemoteConfigService();
// Installs `service` for the current runtime; null goes back to the local service.
void InstallRemoteConfigService(std::shared_ptr<RemoteConfigService> service);

}  // namespace services
