#include "app/game_mgr.h"

#include <ctime>

#include "ads/ad_mgr.h"
#include "app/notification_mgr.h"
#include "config/config_mgr.h"
#include "data/data_api_controller.h"
#include "engine/assets/scene_asset.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/screen.h"
#include "ui/framework/view_mgr.h"

using Torvane::Base::DesignPattern::CallBackObsever;
using Torvane::Base::DesignPattern::Observer;
using Torvane::Base::DesignPattern::ObserverParam;

void GameMgr::Awake() {
    PersistentSingleton::Awake();
    if (!IsTheInstance()) return;  // a duplicate from a later scene removes itself and runs nothing

    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
    CapResolution();
    if (ViewMgr* views = ViewMgr::Instance()) views->OnInit();
    if (DataAPIController* data = DataAPIController::Instance()) {
        // The callback runs before OnInit returns: the document is loaded or created by then.
        data->OnInit([this] {
            CountLaunchHour();
            if (AdMgr* ads = AdMgr::Instance()) ads->OnInit();
            if (ConfigMgr* config = ConfigMgr::Instance()) {
                engine::Ref<GameMgr> self = this;
                config->StartRoutine(config->OnGetAllResources([self] {
                    if (self) self->OnConfigLoaded();
                }));
            }
        });
    }
    engine::Application::SetTargetFrameRate(60);
}

// One more launch in the current local hour. A failure here must not stop start-up.
void GameMgr::CountLaunchHour() {
    try {
        DataAPIController* data = DataAPIController::Instance();
        configTimePlay = data->TimePlay();
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        configTimePlay->CountLaunch(local.tm_hour);
        data->TimePlay(configTimePlay);
    } catch (...) {
    }
}

// Both tables are in: listen for the way home, then bring the main scene in.
void GameMgr::OnConfigLoaded() {
    if (Observer* bus = Observer::Instance()) {
        bus->AddObserver("OnBackHomeMenu", CallBackObsever(this, &GameMgr::OnBackHomeMenu));
    }
    engine::Ref<GameMgr> self = this;
    StartRoutine(LoadMainScene());
}

// Wide screens are brought down to 1080 pixels across, the height scaled in integer arithmetic.
void GameMgr::CapResolution() {
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    if (width > 1080)
        engine::Screen::SetResolution(1080, static_cast<int>(static_cast<long long>(height) * 1080 / width),
                                      true);
}

void GameMgr::Update() {}

void GameMgr::OnBackHomeMenu(ObserverParam*) {}

void GameMgr::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        isForcus = false;
        return;
    }
    if (isForcus) return;
    isForcus = true;
    if (AdMgr* ads = AdMgr::Instance()) ads->ShowAdIfReady(nullptr);
}

// The save document is stored by the data API's own quit hook; here the reminder is set.
void GameMgr::OnApplicationQuit() {
    NotificationMgr(false, configTimePlay ? *configTimePlay : TimePlayMap{});
}

void GameMgr::OnDeLayActionWithCoroutine(float time, engine::Action callback) {
    StartRoutine(Delay(time, std::move(callback)));
}

engine::Routine GameMgr::LoadMainScene() {
    auto load = engine::Runtime::Current().scenes().LoadSceneAsync("1.Main");
    co_await engine::wait::done(load);
    if (ViewMgr* views = ViewMgr::Instance()) views->SwitchView(ViewIndex::StartView);
}

engine::Routine GameMgr::Delay(float time, engine::Action callback) {
    co_await engine::wait::seconds(time);
    callback();
}
