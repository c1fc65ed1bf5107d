/*
 * Plays effect sounds through a queue of idle player objects and keeps the listener's volume in
 * step with the sound setting. A play request takes a player off the queue or creates one, starts
 * the clip on it, and leaves a routine to put the player back once the clip's length has passed.
 * The vibration calls go straight to one service instance.
 */
#include "ui/screens/sound_mgr.h"

#include "data/game_setting_mgr.h"
#include "engine/audio/audio_error.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "services/haptics.h"

namespace {

bool SoundIsOn() {
    return GameSettingMgr::_Sound();
}

}  // namespace

void SoundMgr::OnPlayClickSound() {
    if (!SoundIsOn() || !_audio_ButtonsClick) return;
    OnPlayEffectSound(_audio_ButtonsClick, 1.0f);
}

void SoundMgr::OnPlayEffectSound(std::shared_ptr<engine::AudioClip> clip, float volume) {
    if (!SoundIsOn() || !clip) return;
    double seconds = 0;
    try {
        // The length is read before a player is taken, so a clip that throws here costs the pool
        // nothing.
        seconds = clip->length();
    } catch (const engine::AudioError& e) {
        engine::LogError(std::string("SoundMgr: ") + e.what());
        return;
    }
    engine::GameObject* player = TakePlayer();
    player->SetActive(true);
    if (!_currentCamera) {
        if (engine::Camera* camera = engine::Camera::main()) _currentCamera = camera->transform();
    }
    if (_currentCamera) player->transform()->localPosition = _currentCamera->localPosition;
    player->GetComponent<engine::AudioSource>()->PlayOneShot(clip, volume);
    StartRoutine(ReturnWhenDone(player, seconds));
}

// A taken player stays out of the queue until ReturnWhenDone puts it back, so overlapping effects
// get separate players: two at once from an empty queue create two, and a later one reuses the
// first that finished.
engine::GameObject* SoundMgr::TakePlayer() {
    while (!_lstAudioResource.empty()) {
        engine::Ref<engine::GameObject> candidate = _lstAudioResource.front();
        _lstAudioResource.pop_front();
        if (candidate) return candidate.get();  // players destroyed with their scene are dropped
    }
    engine::World& world = engine::Runtime::Current().world();
    engine::GameObject* player =
        world.CreateObject("EffectPlayer " + std::to_string(++created_), nullptr, gameObject()->scene());
    player->AddComponent<engine::AudioSource>();
    world.Activate(player);
    return player;
}

engine::Routine SoundMgr::ReturnWhenDone(engine::Ref<engine::GameObject> player, double seconds) {
    co_await engine::wait::seconds(seconds);
    // The scene may have been destroyed during the wait, and the player with it; then there is
    // nothing to put back.
    if (!player) co_return;
    player->SetActive(false);
    _lstAudioResource.push_back(player);
}

services::Haptics& Vibration::vibrator() {
    static services::Haptics& service = services::Haptics::Instance();
    return service;
}

void Vibration::Vibrate(std::int64_t milliseconds) {
    vibrator().Vibrate(milliseconds);
}
void Vibration::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    vibrator().Vibrate(pattern, repeat);
}
void Vibration::Vibrate() {
    vibrator().Vibrate();
}
void Vibration::Cancel() {
    vibrator().Cancel();
}

void SoundMgr::Update() {
    const float wanted = GameSettingMgr::_Sound() ? 1.0f : 0.0f;
    if (engine::AudioListener::volume() != wanted) engine::AudioListener::SetVolume(wanted);
}
