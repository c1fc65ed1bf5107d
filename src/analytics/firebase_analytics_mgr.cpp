/*
 * Translates game and ad reports into analytics events, and starts the remote configuration once
 * the service's dependencies are found available. The check answers on a worker thread, which sets
 * a shared flag and posts the remaining work to the main thread through a link that outlives the
 * sink. Named game events and most of the Analytics_SendEvent methods send nothing until that flag
 * is set; impressions, tracking events and ad clicks do not consult it. A level start goes out
 * half a second late through the persistent delay, a level end at once.
 */
#include "analytics/firebase_analytics_mgr.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "ads/remote_controller.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "foundation/persistent_delay.h"
#include "services/analytics/analytics_service.h"

using services::AnalyticsParameter;
namespace names = services::analytics_names;

// The way back to the main thread for the dependency check's worker. Cut when the sink goes,
// so a late continuation never touches a queue that is gone.
struct FireBaseAnalyticsMgr::MainThreadLink {
    // Guards queue, which the main thread sets and clears while the worker may be posting.
    std::mutex mutex;
    engine::MainThreadQueue* queue = nullptr;

    void Attach(engine::MainThreadQueue& mainThread) {
        std::lock_guard lock(mutex);
        queue = &mainThread;
    }
    // Posts while still holding the lock, so Cut cannot return in the middle of a post. Once cut,
    // or before Attach, the work is dropped silently.
    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex);
        if (queue) queue->Post(std::move(work));
    }
    void Cut() {
        std::lock_guard lock(mutex);
        queue = nullptr;
    }
};

FireBaseAnalyticsMgr::FireBaseAnalyticsMgr() : link_(std::make_shared<MainThreadLink>()) {}

FireBaseAnalyticsMgr::~FireBaseAnalyticsMgr() {
    // The worker's callback may still own the link, so destroying the sink does not destroy it;
    // clearing the queue pointer is what stops later posts.
    link_->Cut();
}

std::string FireBaseAnalyticsMgr::FormatSeconds(double seconds) {
    char text[64];
    // Pads to at least five characters with two decimals: 3.456 gives "03.46" and 125.25 gives
    // "125.25". The sign is removed first so that it does not use up the padding.
    std::snprintf(text, sizeof text, "%05.2f", std::fabs(seconds));
    // The sign is put back only if something other than zero is left after rounding: -3.456 gives
    // "-03.46", but -0.004 gives "00.00" without a minus.
    return (seconds < 0 && std::string(text) != "00.00" ? "-" : "") + std::string(text);
}

void FireBaseAnalyticsMgr::Initilize() {
    // Must come before the check is started, since a quick answer would otherwise find no queue
    // and the remote configuration would never be started.
    link_->Attach(engine::Runtime::Current().mainThread());
    // The callback captures this copy and not the sink itself, which may be gone by the time the
    // check answers.
    auto link = link_;
    services::CurrentAnalyticsService().CheckAndFixDependenciesAsync(
        [link](services::DependencyStatus status) {
            // On the service's worker thread: only the flag is set here. The remote configuration
            // finds its scene object, which is main-thread work, so it is started from there.
            if (status != services::DependencyStatus::Available) return;
            // Set without going through a sink object, so it takes effect even if this sink has
            // been destroyed. It is set before the post, so the main-thread step runs with the
            // flag already true.
            IsInitFirebaseComplete = true;
            link->Post([] {
                // Looked up when the posted work runs, not when it is posted; without a controller
                // in the scene the delay is simply left as it is.
                if (RemoteController* remote = RemoteController::Instance())
                    remote->InitializeFirebaseRemote();
            });
        });
}

// Catches its own failures, so the hub sees this call succeed even when the event was not sent.
void FireBaseAnalyticsMgr::OnAdRevenue(const AdRevenueInfo& adInfo) {
    try {
        services::CurrentAnalyticsService().LogEvent("ad_impression", {
                                                                          {"ad_platform", "applovin_max_sdk"},
                                                                          {"ad_source", adInfo.networkName},
                                                                          {"ad_unit_name", adInfo.unitId},
                                                                          {"ad_format", adInfo.format},
                                                                          {"value", adInfo.revenue},
                                                                          {"currency", "USD"},
                                                                      });
    } catch (...) {
        engine::LogInfo("FireBaseAnalyticsMgr: an ad impression was not sent: " +
                        engine::DescribeCurrentException());
    }
}

void FireBaseAnalyticsMgr::OnSendAnalytics(
    const std::string& analyticsName, std::shared_ptr<Torvane::Base::DesignPattern::ObserverParam> dataSend) {
    // Events that arrive before the dependency check has succeeded are dropped, not held back for
    // later.
    if (!IsInitFirebaseComplete) return;
    try {
        if (analyticsName == GameEventsConfig::OnPlayMiniGame) {
            // A null payload or one of another type casts to null, and the event is dropped
            // without a log line.
            auto payload = std::dynamic_pointer_cast<ConfigParamPlayMiniGame>(dataSend);
            if (!payload) return;
            IPersistentDelay* delay = IPersistentDelay::Find();
            if (!delay) return;
            // The payload is kept until the send and read then.
            delay->OnDeLayActionWithCoroutine(0.5f, [payload] {
                // The enclosing try has long been left when this runs, so the delayed step needs
                // its own. It captures only the payload and therefore does not depend on the sink
                // still existing.
                try {
                    // Tested here and not before the delay, because the name is read at send time
                    // and may be filled in or cleared in the meantime.
                    if (!payload->nameGame) {
                        engine::LogInfo("FireBaseAnalyticsMgr: a level start without a name was not sent");
                        return;
                    }
                    services::CurrentAnalyticsService().LogEvent(
                        names::kEventLevelStart, {{names::kParameterLevelName, *payload->nameGame}});
                } catch (...) {
                    engine::LogInfo("FireBaseAnalyticsMgr: a level start was not sent: " +
                                    engine::DescribeCurrentException());
                }
            });
        } else if (analyticsName == GameEventsConfig::OnEndMiniGame) {
            auto payload = std::dynamic_pointer_cast<ConfigParamEndMiniGame>(dataSend);
            if (!payload) return;
            if (!payload->nameGame) {
                engine::LogInfo("FireBaseAnalyticsMgr: a level end without a name was not sent");
                return;
            }
            // Sent within the call, so a level that ends less than half a second after it starts
            // can have its end logged before its start.
            services::CurrentAnalyticsService().LogEvent(
                names::kEventLevelEnd, {{names::kParameterLevelName, *payload->nameGame},
                                        {names::kParameterSuccess, FormatSeconds(payload->_time)}});
        }
        // "click_ads", "view_ads" and every other name send nothing.
    } catch (...) {
        engine::LogInfo("FireBaseAnalyticsMgr: \"" + analyticsName +
                        "\" was not sent: " + engine::DescribeCurrentException());
    }
}

void FireBaseAnalyticsMgr::OnTrackingEvent(const std::string& eventName,
                                           const std::vector<std::string>& paramValue) {
    // The list alternates names and values. An odd count would make the loop below read one past
    // the end at its last name, so the whole event is refused; an empty list passes and sends the
    // event without parameters.
    if (paramValue.size() % 2 != 0) {
        engine::LogInfo("FireBaseAnalyticsMgr: \"" + eventName +
                        "\" was not sent: a parameter name without a value");
        return;
    }
    try {
        std::vector<AnalyticsParameter> parameters;
        for (std::size_t i = 0; i < paramValue.size(); i += 2)
            parameters.emplace_back(paramValue[i], paramValue[i + 1]);
        services::CurrentAnalyticsService().LogEvent(eventName, parameters);
    } catch (...) {
        engine::LogInfo("FireBaseAnalyticsMgr: \"" + eventName +
                        "\" was not sent: " + engine::DescribeCurrentException());
    }
}

void FireBaseAnalyticsMgr::Analytics_SendEvent_ClickAds(const ConfigParamClickAds& param) {
    // These four are dereferenced below, so one missing field drops the whole click; the revenue
    // is sent whatever its value.
    if (!param.ad_platform || !param.ad_source || !param.ad_unit_name || !param.ad_format) {
        engine::LogInfo(
            "FireBaseAnalyticsMgr: an ad click without its platform, source, unit or format "
            "was not sent");
        return;
    }
    try {
        services::CurrentAnalyticsService().LogEvent("ad_click", {
                                                                     {"ad_platform", *param.ad_platform},
                                                                     {"ad_source", *param.ad_source},
                                                                     {"ad_unit_name", *param.ad_unit_name},
                                                                     {"ad_format", *param.ad_format},
                                                                     {"value", param.revenue},
                                                                     {"currency", "USD"},
                                                                 });
    } catch (...) {
        engine::LogInfo("FireBaseAnalyticsMgr: an ad click was not sent: " +
                        engine::DescribeCurrentException());
    }
}

void FireBaseAnalyticsMgr::Analytics_SendEvent_LevelTimePlay(const std::string& levelName, float time) {
    if (!IsInitFirebaseComplete) return;
    // Nothing is caught here, so an exception from the service reaches the caller; the same holds
    // for the TypePlay, Custom and RewardType senders.
    services::CurrentAnalyticsService().LogEvent(
        names::kEventLevelEnd,
        {{names::kParameterLevelName, levelName}, {names::kParameterSuccess, FormatSeconds(time)}});
}

void FireBaseAnalyticsMgr::Analytics_SendEvent_TypePlay(const std::string& levelName,
                                                        const std::string& type) {
    if (!IsInitFirebaseComplete) return;
    services::CurrentAnalyticsService().LogEvent(
        names::kEventSelectContent,
        {{names::kParameterLevelName, levelName}, {names::kParameterContentType, type}});
}

// Sends nothing; impressions are reported through OnAdRevenue.
void FireBaseAnalyticsMgr::Analytics_SendEvent_AdRevenue(const std::shared_ptr<void>& /*data*/) {}

void FireBaseAnalyticsMgr::Analytics_SendEvent_Custom(const std::string& data) {
    if (!IsInitFirebaseComplete) return;
    // The text is used as the event's name, not as a parameter.
    services::CurrentAnalyticsService().LogEvent(data);
}

void FireBaseAnalyticsMgr::Analytics_SendEvent_RewardType(const std::string& eventName,
                                                          const std::string& typePlay,
                                                          const std::string& gameTypeId) {
    if (!IsInitFirebaseComplete) return;
    // The event name also serves as the name and value of the first parameter: an event "gift"
    // carries gift = "gift" beside the two type fields.
    services::CurrentAnalyticsService().LogEvent(
        eventName, {{eventName, eventName}, {"TypePlay", typePlay}, {"GameTypeID", gameTypeId}});
}
