#include "app/game_mgr.h"

#include "app/notification_mgr.h"
#include "engine/core/log.h"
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

    engine::Application::SetTargetFrameRate(60);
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
}

// The save document is stored by the data API's own quit hook; here the reminder is set.
void GameMgr::OnApplicationQuit() {
    NotificationMgr(false, configTimePlay);
}

void GameMgr::OnDeLayActionWithCoroutine(float time, engine::Action callback) {
    StartRoutine(Delay(time, std::move(callback)));
}

engine::Routine GameMgr::Delay(float time, engine::Action callback) {
    co_await engine::wait::seconds(time);
    callback();
}
