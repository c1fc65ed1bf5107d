/*
 * Carries a click through to the start of a mini game. OnClickMiniGame stores the game's name and
 * level in the shared settings, leaves for the empty view and passes the interstitial gate; OnPlay
 * then reads the name back and notifies the observers.
 */
#include "ui/screens/mini_game_button.h"

#include "data/game_setting_mgr.h"
#include "engine/core/time.h"
#include "engine/render/sprite.h"
#include "foundation/game_events.h"
#include "foundation/observer.h"
#include "ui/framework/view_mgr.h"
#include "ui/screens/list_items.h"
#include "ui/screens/sound_mgr.h"

void MiniGameButton::Title(const std::string& title) {
    if (_txtTitle) _txtTitle->text = title;
}

void MiniGameButton::Icon(const std::shared_ptr<engine::Asset>& sprite) {
    if (_imgIcon) _imgIcon->sprite = std::dynamic_pointer_cast<engine::Sprite>(sprite);
}

void MiniGameButton::SceneName(std::optional<std::string> value) {
    sceneName = std::move(value);
    // Without a button the name is still stored, but no listener is added.
    if (!_btnMiniGame) return;
    engine::Ref<MiniGameButton> self = this;
    _btnMiniGame->onClick.AddListener([self] {
        if (self) self->OnClickMiniGame();
    });
}

void MiniGameButton::OnClickMiniGame() {
    GameSettingMgr::NameMiniGame(_txtTitle ? _txtTitle->text : std::string());
    if (ViewMgr* views = ViewMgr::Instance()) views->SwitchView(ViewIndex::EmptyView);
    if (SoundMgr* sounds = SoundMgr::Instance()) sounds->OnPlayClickSound();
    GameSettingMgr::LevelNumber(1);
    engine::Ref<MiniGameButton> self = this;
    // The continuation may run only after an ad closes, so the button is checked again.
    PassInterstitialGate([self] {
        if (self) self->OnPlay();
    });
}

void MiniGameButton::OnPlay() {
    // Taken after the gate, so time spent on an ad is not counted.
    GameSettingMgr::TimePlayMiniGame(static_cast<float>(engine::Time::realtimeSinceStartup()));
    ConfigParamPlayMiniGame payload;
    payload.nameGame = GameSettingMgr::NameMiniGame();
    using Torvane::Base::DesignPattern::Observer;
    // The payload is a local: observers must copy what they want to keep.
    if (Observer* bus = Observer::Instance()) bus->Notify(GameEventsConfig::OnPlayMiniGame, &payload);
}
