/*
 * Copies one remotely set number into the ad facade and offers a fetch-and-activate cycle whose
 * outcome goes to the log. The start-up path registers the default and, in that call's callback,
 * reads the active value; it does not fetch. The fetch path hands its caller an operation object
 * that the callbacks share, and marks it done after the outcome is logged and, on success,
 * activated. FetchComplete does not touch the facade's delay, so newly activated values reach it
 * through InitializeFirebaseRemote.
 */
#include "ads/remote_controller.h"

#include <cstdint>
#include <map>

#include "ads/ad_mgr.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"

using services::TaskStatus;

void RemoteController::InitializeFirebaseRemote() {
    const std::map<std::string, services::DefaultValue> defaults{
        {kAdDelayKey, std::int64_t{kAdDelayDefault}},
    };
    // The callback can run after this call has returned, so it holds a Ref it can test instead of
    // a bare pointer to the controller.
    engine::Ref<RemoteController> self = this;
    services::CurrentRemoteConfigService().SetDefaultsAsync(defaults, [self](TaskStatus) {
        if (!self) return;
        try {
            // Values beyond 32 bits wrap when they are stored below: 4294967311, which is 2^32 +
            // 15, becomes 15, and 4294967295 becomes -1. There is no range check.
            const std::int64_t value =
                services::CurrentRemoteConfigService().GetValue(kAdDelayKey).LongValue();
            // With no facade the callback leaves early, so isFirebaseInitialized stays false, just
            // as it does when reading the value throws.
            AdMgr* facade = AdMgr::Instance();
            if (!facade) return;
            // The low 32 bits, read as a signed number.
            facade->_timeDelayAds = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
            self->isFirebaseInitialized = true;
        } catch (...) {
            // The spacing keeps its authored value.
            engine::LogInfo(std::string("RemoteController: \"") + kAdDelayKey +
                            "\" was not applied: " + engine::DescribeCurrentException());
        }
    });
}

std::shared_ptr<engine::AsyncOperation> RemoteController::FetchDataAsync() {
    // Shared with the callbacks, so the operation stays valid even if the caller drops its own
    // pointer before the fetch ends.
    auto done = std::make_shared<engine::AsyncOperation>();
    engine::Ref<RemoteController> self = this;
    services::CurrentRemoteConfigService().FetchAsync(0, [self, done](TaskStatus task) {
        if (self) {
            self->FetchComplete(task, done);
        } else {
            // With the controller gone nobody handles the outcome, but a caller waiting on the
            // operation must still be released.
            done->isDone = true;
        }
    });
    return done;
}

// The task status only picks the first log line. What happens next depends on the service's own
// record of its last fetch, so a canceled task can still lead to an activation if that record says
// Success.
void RemoteController::FetchComplete(TaskStatus task, const std::shared_ptr<engine::AsyncOperation>& done) {
    if (task == TaskStatus::Canceled) {
        engine::LogInfo("Fetch canceled.");
    } else if (task == TaskStatus::Faulted) {
        engine::LogInfo("Fetch encountered an error.");
    } else {
        engine::LogInfo("Fetch completed successfully!");
    }

    auto& service = services::CurrentRemoteConfigService();
    const services::ConfigInfo info = service.Info();
    switch (info.lastFetchStatus) {
        case services::LastFetchStatus::Success:
            // Activation is asynchronous, so this branch returns without marking the operation
            // done and leaves that to the callback. Falling through to the end would report
            // completion before the activation had finished.
            service.ActivateAsync([done](TaskStatus, bool) {
                const auto fetched = services::CurrentRemoteConfigService().Info().fetchTime;
                engine::LogInfo("Remote data loaded and ready (last fetch time " +
                                services::FormatConfigTime(fetched) + ").");
                done->isDone = true;
            });
            return;
        case services::LastFetchStatus::Failure:
            switch (info.lastFetchFailureReason) {
                case services::FetchFailureReason::Throttled:
                    engine::LogInfo("Fetch throttled until " +
                                    services::FormatConfigTime(info.throttledEndTime));
                    break;
                case services::FetchFailureReason::Error:
                    engine::LogInfo("Fetch failed for unknown reason");
                    break;
                default:
                    break;
            }
            break;
        case services::LastFetchStatus::Pending:
            engine::LogInfo("Latest Fetch call still pending.");
            break;
    }
    // Reached by the branches that activate nothing, including a fetch that is still pending: done
    // means handled here, not succeeded.
    done->isDone = true;
}

void RemoteController::DisplayData() {
    auto& service = services::CurrentRemoteConfigService();
    engine::LogInfo("Current Data:");
    engine::LogInfo("config_test_string: " + service.GetValue("config_test_string").StringValue());
    engine::LogInfo("config_test_int: " + std::to_string(service.GetValue("config_test_int").LongValue()));
    // Goes through Json because std::to_string prints six fixed decimals, turning 0.5 into
    // 0.500000.
    engine::LogInfo("config_test_float: " +
                    engine::Json(service.GetValue("config_test_float").DoubleValue()).dump());
    engine::LogInfo(std::string("config_test_bool: ") +
                    (service.GetValue("config_test_bool").BooleanValue() ? "True" : "False"));
}
