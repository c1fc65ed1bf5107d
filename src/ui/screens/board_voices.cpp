/*
 * Plays clips on a pool of audio sources that grows on demand under this object. Play first clears
 * the way when overlap is off, then takes a voice from FreeVoice and starts the clip at the
 * player's volume. The static hooks let the player act on the board: one silences its voices, the
 * other passes on a new volume. Both do nothing when no board exists.
 */
#include "ui/screens/board_voices.h"

#include "data/voice_settings.h"
#include "data/volume_pref.h"
#include "engine/audio/audio_system.h"
#include "engine/core/find.h"
#include "engine/core/runtime.h"
#include "ui/screens/play_view.h"

// The stored choice is read once here; later changes come through SetOverlap, which updates the
// field and the store together.
void BoardVoices::Start() {
    overlap = voice_settings::Overlap();
}

void BoardVoices::SetOverlap(bool on) {
    overlap = on;
    voice_settings::SetOverlap(on);
}

engine::AudioSource* BoardVoices::FreeVoice() {
    // References that no longer hold an object are dropped first, so the loop below can use each
    // voice unchecked.
    std::erase_if(voices_, [](const engine::Ref<engine::AudioSource>& voice) { return !voice; });
    for (const auto& voice : voices_) {
        if (!voice->isPlaying()) return voice.get();
    }
    if (static_cast<int>(voices_.size()) >= kMaxVoices) {
        // With all 16 voices busy, next_ turns through the pool: the first overflow takes voice 0,
        // the next voice 1, and after voice 15 it wraps to 0.
        engine::AudioSource* oldest = voices_[next_ % voices_.size()].get();
        next_ = (next_ + 1) % voices_.size();
        return oldest;
    }
    engine::World& world = engine::Runtime::Current().world();
    engine::GameObject* object = world.CreateObject("BoardVoice " + std::to_string(voices_.size() + 1),
                                                    nullptr, gameObject()->scene());
    object->transform()->SetParent(gameObject()->transform());
    auto* source = object->AddComponent<engine::AudioSource>();
    world.Activate(object);
    voices_.emplace_back(source);
    voices = static_cast<int>(voices_.size());
    return source;
}

void BoardVoices::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    if (!overlap) {
        // One sound at a time: the new one replaces the player's and the last fired one.
        if (auto* player = engine::FindObjectOfType<PlayView>()) player->StopSound();
        StopOwn();
    }
    engine::AudioSource* voice = FreeVoice();
    voice->SetLoop(false);
    voice->SetVolume(Volume());
    voice->SetClip(clip);
    voice->Play();
    ++started;
    // Counted here too, so the field is right before the next Update.
    playing = 0;
    for (const auto& v : voices_) playing += v && v->isPlaying() ? 1 : 0;
}

void BoardVoices::StopOwn() {
    for (const auto& voice : voices_) {
        if (voice) voice->Stop();
    }
}

void BoardVoices::StopAll() {
    engine::Runtime& runtime = engine::Runtime::Current();
    if (runtime.hasAudio()) runtime.audio().StopAll();
    // The player's own state (its loop, its pulsing icon) ends with its sound, and a timer
    // set there would start it again later.
    if (auto* player = engine::FindObjectOfType<PlayView>()) {
        player->StopSound();
        player->CancelTimer();
    }
    StopOwn();
    playing = 0;
}

bool BoardVoices::AnyPlaying() const {
    engine::Runtime& runtime = engine::Runtime::Current();
    return runtime.hasAudio() && runtime.audio().AnyPlaying();
}

void BoardVoices::BeforePlayerPlays() {
    auto* board = engine::FindObjectOfType<BoardVoices>();
    // Only the board's own voices stop, which leaves the player's sound alone as it starts.
    if (board && !board->overlap) board->StopOwn();
}

float BoardVoices::Volume() {
    if (const PlayView* player = engine::FindObjectOfType<PlayView>()) return player->Volume();
    return VolumePref::Load(VolumePref::Default);
}

void BoardVoices::PlayerVolumeChanged(float volume) {
    auto* board = engine::FindObjectOfType<BoardVoices>();
    if (!board) return;
    for (const auto& voice : board->voices_) {
        if (voice) voice->SetVolume(volume);
    }
}

void BoardVoices::Update() {
    playing = 0;
    for (const auto& voice : voices_) playing += voice && voice->isPlaying() ? 1 : 0;
}
