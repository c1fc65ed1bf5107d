/*
 * Runs scene loads as routines behind an overlay: show it, start the asynchronous load, wait for
 * its end, then take the overlay down and call back only on success. The start-up variant puts an
 * ad phase in front, with isStart as the gate between that phase and the load. The variant with a
 * start callback reads the same flag to choose how long the overlay is held. Ads and delays are
 * reached through replaceable functions that also answer when their manager is absent.
 */
#include "ui/framework/loading_scene_mgr.h"

#include "ads/ad_mgr.h"
#include "data/game_setting_mgr.h"
#include "engine/assets/scene_asset.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/persistent_delay.h"

StartupAdCalls StartupAdCalls::App() {
    StartupAdCalls calls;
    calls.isAppOpenAdsReady = [] {
        AdMgr* ads = AdMgr::Instance();
        // Without an ad manager this stays false, so the start-up load waits out its whole delay
        // and goes on without an ad.
        return ads && ads->IsAppOpenAdsReady();
    };
    calls.showAdIfReady = [](engine::Action onHidden) {
        if (AdMgr* ads = AdMgr::Instance()) {
            ads->ShowAdIfReady(std::move(onHidden));
        } else {
            // Reports the ad as hidden at once, so a caller waiting for that report is not left
            // hanging.
            onHidden.Invoke();
        }
    };
    calls.delayAction = [](float seconds, engine::Action callback) {
        if (IPersistentDelay* delay = IPersistentDelay::Find()) {
            delay->OnDeLayActionWithCoroutine(seconds, std::move(callback));
        } else {
            // Without the game manager nothing would open the gate if the ad never reports
            // being hidden, so it opens now and the scene loads behind the ad.
            engine::LogWarning("GameMgr == null.");
            callback.Invoke();
        }
    };
    return calls;
}

namespace {

engine::SceneManager& Scenes() {
    return engine::Runtime::Current().scenes();
}

// An empty error string means success. It is read after the operation has been awaited, when the
// outcome is known.
bool Failed(const std::shared_ptr<engine::AsyncOperation>& operation) {
    return !operation->error.empty();
}

}  // namespace

void LoadingSceneMgr::ShowOverlay(bool active) {
    if (uiObject) uiObject->SetActive(active);
}

void LoadingSceneMgr::StartBlinking() {
    if (!loadingTxt) return;
    loadingTxt->gameObject()->SetActive(true);
    // Endless back-and-forth fade: with timeChange at 0.5 each direction takes 2 s. It does not
    // end by itself, so StopBlinking has to kill it.
    engine::DOFade(loadingTxt.get(), 0.0f, timeChange * 4)->SetLoops(-1, engine::LoopType::Yoyo);
}

void LoadingSceneMgr::StopBlinking() {
    if (!loadingTxt) return;
    engine::KillTweens(loadingTxt.get());
    loadingTxt->gameObject()->SetActive(false);
}

// ---- start-up load ----------------------------------------------------------------------------

void LoadingSceneMgr::LoadSceneByName(const std::string& nameScene, float timeDelay,
                                      engine::Action callBack) {
    StartRoutine(LoadSceneByNameProgress(nameScene, timeDelay, std::move(callBack)));
}

// The name is taken by value because the routine outlives the call that started it; a reference
// could dangle after the first suspension.
engine::Routine LoadingSceneMgr::LoadSceneByNameProgress(std::string nameScene, float timeDelay,
                                                         engine::Action callBack) {
    ShowOverlay(true);
    StartBlinking();
    const double deadline = engine::Time::time() + timeDelay;
    // Ends at whichever comes first: with timeDelay 5 at time 10, an ad ready at 12 ends the wait
    // then, otherwise it ends once the time passes 15.
    co_await engine::wait::until(
        [this, deadline] { return engine::Time::time() > deadline || ads.isAppOpenAdsReady(); });

    // Asked again because the wait does not tell which of its two conditions ended it.
    if (ads.isAppOpenAdsReady()) {
        // The callbacks may run after this object is gone, so they hold a Ref and test it instead
        // of capturing a bare pointer.
        engine::Ref<LoadingSceneMgr> self = this;
        auto open = [self] {
            if (self) self->isStart = true;
        };
        ads.showAdIfReady(open);
        // A second way through the gate, in case the ad never reports being hidden. Whichever
        // callback comes later only sets the flag to true again.
        ads.delayAction(1.0f, open);
    } else {
        isStart = true;
    }
    co_await engine::wait::until([this] { return isStart; });

    auto operation = Scenes().LoadSceneAsync(nameScene);
    co_await engine::wait::done(operation);

    StopBlinking();
    ShowOverlay(false);
    if (Failed(operation)) co_return;
    callBack.Invoke();
    // Set after the callback, which therefore still sees the earlier value; a failed load returns
    // above and leaves the flag untouched.
    GameSettingMgr::_IsOnMenu = true;
}

// ---- plain load by name -----------------------------------------------------------------------

void LoadingSceneMgr::LoadSceneByName(const std::string& nameScene, engine::Action callBack) {
    StartRoutine(LoadSceneByNameProgress(nameScene, std::move(callBack)));
}

engine::Routine LoadingSceneMgr::LoadSceneByNameProgress(std::string nameScene, engine::Action callBack) {
    ShowOverlay(true);
    auto operation = Scenes().LoadSceneAsync(nameScene);
    co_await engine::wait::done(operation);
    ShowOverlay(false);
    if (!Failed(operation)) callBack.Invoke();
}

// ---- load by index with a start callback and a hold -------------------------------------------

void LoadingSceneMgr::LoadSceneByIndex(int indexScene, engine::Action actionStart, engine::Action callBack) {
    StartRoutine(LoadSceneByIndexProgress(indexScene, std::move(actionStart), std::move(callBack)));
}

engine::Routine LoadingSceneMgr::LoadSceneByIndexProgress(int indexScene, engine::Action actionStart,
                                                          engine::Action callBack) {
    // Must be read before the next line sets isStart: the first load gets a hold of 1.5 s, later
    // ones 0.5 s.
    timeChange = isStart ? 0.5f : 1.5f;
    isStart = true;
    ShowOverlay(true);
    actionStart.Invoke();
    co_await engine::wait::seconds(0.5);

    auto operation = Scenes().LoadSceneAsync(indexScene);
    co_await engine::wait::done(operation);
    if (Failed(operation)) {
        ShowOverlay(false);
        co_return;
    }

    // The tween from 0.1 to 1 serves only as a timer lasting timeChange seconds. The routine ends
    // right after starting it, so the overlay and the callback are left to OnComplete.
    progress_ = 0.1f;
    engine::Ref<LoadingSceneMgr> self = this;
    engine::Runtime::Current()
        .tweens()
        .To<float>(
            &progress_, aliveToken(), [self] { return self ? self->progress_ : 1.0f; },
            [self](float value) {
                if (self) self->progress_ = value;
            },
            1.0f, timeChange)
        ->OnComplete([self, callBack] {
            if (!self) return;
            self->ShowOverlay(false);
            callBack.Invoke();
        });
}

// ---- plain load by index ----------------------------------------------------------------------

void LoadingSceneMgr::LoadSceneByIndex(int indexScene, engine::Action callBack) {
    StartRoutine(LoadSceneByIndexProgress(indexScene, std::move(callBack)));
}

engine::Routine LoadingSceneMgr::LoadSceneByIndexProgress(int indexScene, engine::Action callBack) {
    // Marks that a load has happened, so a later load with a start callback uses the short hold.
    isStart = true;
    ShowOverlay(true);
    auto operation = Scenes().LoadSceneAsync(indexScene);
    while (!operation->isDone) co_await engine::wait::frame();
    ShowOverlay(false);
    if (!Failed(operation)) callBack.Invoke();
}
