#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/async_operation.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reflect/callbacks.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "foundation/singleton.h"

// What the start-up load asks of the ad facade and of the game manager. By default these are
// the app's AdMgr and the scenes' IPersistentDelay (GameMgr); a test can script an app-open ad
// in their place.
struct StartupAdCalls {
    std::function<bool()> isAppOpenAdsReady;
    std::function<void(engine::Action onHidden)> showAdIfReady;
    // A delayed callback that keeps running across scene loads.
    std::function<void(float seconds, engine::Action callback)> delayAction;

    static StartupAdCalls App();
};

// Loads a whole scene (replacing the loaded ones) behind the loading overlay and calls back when
// it is in place. The start-up load first gives an app-open ad up to `timeDelay` seconds to
// become ready and shows it. Every routine runs on this object, which must survive the loads
// it performs. A load of a scene the build does not have takes the overlay down and does not
// call back (the runtime logs the error naming the scene).
class LoadingSceneMgr : public Torvane::Base::DesignPattern::SingletonScenelet<LoadingSceneMgr> {
    REFLECT_DERIVED(LoadingSceneMgr, engine::Behaviour, uiObject, loadingTxt, isStart, timeChange)
  public:
    engine::Ref<engine::GameObject> uiObject;     // the overlay; active while a load runs
    engine::Ref<engine::CanvasGroup> loadingTxt;  // its label, blinking during the start-up load
    bool isStart = false;                         // a load has started (also the ad-phase gate)
    float timeChange = 0.5f;                      // base time unit of the overlay's animations

    StartupAdCalls ads = StartupAdCalls::App();

    // Start-up load with the app-open ad phase.
    void LoadSceneByName(const std::string& nameScene, float timeDelay, engine::Action callBack);
    void LoadSceneByName(const std::string& nameScene, engine::Action callBack);
    // Holds the overlay 0.5 s before loading, and 1.5 s after on the first load since the app
    // started, 0.5 s after on later ones.
    void LoadSceneByIndex(int indexScene, engine::Action actionStart, engine::Action callBack);
    void LoadSceneByIndex(int indexScene, engine::Action callBack);

  private:
    engine::Routine LoadSceneByNameProgress(std::string nameScene, float timeDelay, engine::Action callBack);
    engine::Routine LoadSceneByNameProgress(std::string nameScene, engine::Action callBack);
    engine::Routine LoadSceneByIndexProgress(int indexScene, engine::Action actionStart,
                                             engine::Action callBack);
    engine::Routine LoadSceneByIndexProgress(int indexScene, engine::Action callBack);

    void ShowOverlay(bool active);
    void StartBlinking();
    void StopBlinking();

    float progress_ = 0;  // the hold after an index load with extras; not shown
};
