/*
 * Passes static settings calls on to the DataAPIController instance, looked up anew on each call.
 * Writing the sound setting also changes the volume and notifies observers.
 */
#include "data/game_setting_mgr.h"

#include <stdexcept>

#include "data/data_api_controller.h"
#include "engine/audio/audio_source.h"
#include "foundation/observer.h"
#include "services/haptics.h"

namespace {

// Throws instead of returning null, so callers need no check of their own.
DataAPIController& Api() {
    DataAPIController* api = DataAPIController::Instance();
    if (!api) throw std::logic_error("GameSettingMgr needs a DataAPIController in the loaded scenes");
    return *api;
}

}  // namespace

bool GameSettingMgr::_Sound() {
    return Api().Sound();
}

void GameSettingMgr::_Sound(bool value) {
    // The volume changes before the store, so it holds even if storing throws; observers are told
    // only after the store succeeds.
    engine::AudioListener::SetVolume(value ? 1.0f : 0.0f);
    Api().Sound(value);
    // The bus lives on a scene object of the first scene; without one there is no one to tell.
    if (auto* observer = Torvane::Base::DesignPattern::Observer::Instance())
        observer->Notify("OnChangeSound", nullptr);
}

bool GameSettingMgr::_Vibrate() {
    return Api().Vibrate();
}
void GameSettingMgr::_Vibrate(bool value) {
    Api().Vibrate(value);
}

bool GameSettingMgr::IsRemoveAd() {
    return Api().RemoveAds();
}
void GameSettingMgr::IsRemoveAd(bool value) {
    Api().RemoveAds(value);
}

bool GameSettingMgr::IsRate() {
    return Api().Rate();
}
void GameSettingMgr::IsRate(bool value) {
    Api().Rate(value);
}

int GameSettingMgr::RateNumber() {
    return Api().RateNumber();
}
void GameSettingMgr::RateNumber(int value) {
    Api().RateNumber(value);
}

// Stores nothing; false returns before the setting is even read.
void GameSettingMgr::IsVibrate(bool value) {
    if (value && _Vibrate()) services::Haptics::Instance().LightImpact();
}
