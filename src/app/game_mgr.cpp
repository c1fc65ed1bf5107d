#include "app/game_mgr.h"

#include <ctime>

#include "ads/ad_mgr.h"
#include "ads/shown_ad.h"
#include "app/back_key.h"
#include "app/notification_mgr.h"
#include "app/reminder_delivery.h"
#include "app/reminder_watch.h"
#include "config/config_mgr.h"
#include "data/data_api_controller.h"
#include "data/game_setting_mgr.h"
#include "engine/audio/audio_system.h"
#include "engine/core/find.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/input.h"
#include "engine/host/screen.h"
#include "engine/ui/input_field.h"
#include "ui/framework/dialog_manager.h"
#include "ui/framework/floating_message.h"
#include "ui/framework/loading_scene_mgr.h"
#include "ui/framework/view_mgr.h"
#include "ui/screens/sound_mgr.h"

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
            ReminderWatch::Of(engine::Runtime::Current()).Begin();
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
        engine::LogInfo("GameMgr: this launch was not counted: " + engine::DescribeCurrentException());
    }
}

// Both tables are in: listen for the way home, then bring the main scene in.
void GameMgr::OnConfigLoaded() {
    if (Observer* bus = Observer::Instance()) {
        bus->AddObserver("OnBackHomeMenu", CallBackObsever(this, &GameMgr::OnBackHomeMenu));
    }
    engine::Ref<GameMgr> self = this;
    if (LoadingSceneMgr* loader = LoadingSceneMgr::Instance()) {
        // Up to 4 s for an app-open ad before the main scene comes in.
        loader->LoadSceneByName("1.Main", 4, [] {
            if (ViewMgr* views = ViewMgr::Instance()) views->SwitchView(ViewIndex::StartView);
            engine::Runtime& runtime = engine::Runtime::Current();
            if (runtime.hasAudio() && runtime.audio().silent())
                ShowFloatingMessage("No sound device found: the board is silent");
        });
    }
}

// Wide screens are brought down to 1080 pixels across, the height scaled in integer arithmetic.
void GameMgr::CapResolution() {
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    if (width > 1080)
        engine::Screen::SetResolution(1080, static_cast<int>(static_cast<long long>(height) * 1080 / width),
                                      true);
}

// The back key answers the topmost thing, and on the plain start view asks whether to quit.
// Keys act on their down edge, so a held key opens one question, not one a frame.
void GameMgr::Update() {
    using engine::Input;
    using engine::Key;
    if (Input::ctrl() && Input::GetKeyDown(engine::CharKey('q'))) {
        engine::Runtime::Current().Quit();  // as closing the window does
        return;
    }
    // A text field with the keyboard takes Escape and Backspace (Escape leaves the text).
    if (engine::InputField::KeysTaken()) return;
    if (Input::GetKeyDown(Key::Escape)) AnswerBackKey();
    if (Input::GetKeyDown(Key::F11)) engine::Screen::SetWindowFullScreen(!engine::Screen::windowFullScreen());
    const bool back = Input::GetKeyDown(Key::Backspace) || (Input::alt() && Input::GetKeyDown(Key::Left));
    if (!back || ShownFullScreenAd()) return;
    ViewMgr* views = ViewMgr::Instance();
    const DialogManager* dialogs = engine::FindObjectOfType<DialogManager>();
    // The category under a dialog stays: the dialog is in front.
    if (views && views->IsView(ViewIndex::StartView) && !(dialogs && dialogs->current())) CloseOpenCategory();
}

void GameMgr::OnBackHomeMenu(ObserverParam*) {
    if (SoundMgr* sounds = SoundMgr::Instance()) sounds->OnPlayClickSound();
    engine::Action home = [] {
        auto showStart = [] {
            if (ViewMgr* views = ViewMgr::Instance()) views->SwitchView(ViewIndex::StartView);
        };
        if (engine::GameObject* miniGame = GameSettingMgr::_currentMiniGame.get()) {
            miniGame->SetActive(false);
            showStart();
        } else if (LoadingSceneMgr* loader = LoadingSceneMgr::Instance()) {
            loader->LoadSceneByIndex(1, showStart);
        }
    };
    AdMgr* ads = GameSettingMgr::_IsShowInterAll ? AdMgr::Instance() : nullptr;
    if (ads) {
        ads->OnInterstitialView(home);
    } else {
        home();
    }
}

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
    // The desktop delivers it: a systemd user timer while the app is closed.
    DataAPIController* data = DataAPIController::Instance();
    const bool remindersOn = data && data->Model() ? data->NotiDefault() : true;
    AfterReminderScheduled(engine::Runtime::Current().dataFolder(), remindersOn);
}

void GameMgr::OnDeLayActionWithCoroutine(float time, engine::Action callback) {
    StartRoutine(Delay(time, std::move(callback)));
}

engine::Routine GameMgr::Delay(float time, engine::Action callback) {
    co_await engine::wait::seconds(time);
    callback();
}
