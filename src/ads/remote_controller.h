#pragma once

#include <memory>
#include <string>

#include "engine/core/async_operation.h"
#include "engine/core/math.h"
#include "foundation/singleton.h"
#include "services/remote_config/remote_config_service.h"

// Sets the interstitial spacing from the remote configuration: declares "config_ad_delay"
// with its in-app default of 15 seconds and copies the key's active value into the ad facade.
// Started once the analytics dependency check has succeeded; also offers a manual fetch that
// reports its outcome in the log.
class RemoteController : public Torvane::Base::DesignPattern::SingletonScenelet<RemoteController> {
    REFLECT_DERIVED(RemoteController, engine::Behaviour, isFirebaseInitialized)
  public:
    static constexpr const char* kAdDelayKey = "config_ad_delay";
    static constexpr int kAdDelayDefault = 15;
    static constexpr int kMaxLogSize = 16382;

    // Applies the defaults, then copies the active delay into AdMgr._timeDelayAds.
    void InitializeFirebaseRemote();
    // Fetches the remote values and, on the main thread, logs the outcome and activates them.
    // The operation is done once the outcome has been handled.
    std::shared_ptr<engine::AsyncOperation> FetchDataAsync();
    // Logs the active values of the four test keys.
    void DisplayData();

    bool initialized() const { return isFirebaseInitialized; }

  protected:
    // True once the defaults are applied and the delay copied.
    bool isFirebaseInitialized = false;

    // An on-screen diagnostic log; kept for a debug overlay, nothing reads it.
    engine::Vector2 scrollViewVector;
    engine::Vector2 controlsScrollViewVector;
    bool UIEnabled = true;
    std::string logText;

  private:
    void FetchComplete(services::TaskStatus task, const std::shared_ptr<engine::AsyncOperation>& done);
};
