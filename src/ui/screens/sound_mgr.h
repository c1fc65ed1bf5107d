#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "foundation/singleton.h"

namespace services {
class Haptics;
}

// Plays short effect sounds on a pool of reusable players and answers the buttons' click
// request. Both obey the sound setting. A player is a plain scene object with an audio
// source: active while it plays, inactive while it waits in the idle list, never destroyed
// here. The pool only grows, to the largest number of effects heard at once.
class SoundMgr : public Torvane::Base::DesignPattern::SingletonScenelet<SoundMgr> {
    REFLECT_DERIVED(SoundMgr, engine::Behaviour, _audio_ButtonsClick)
  public:
    std::shared_ptr<engine::AudioClip> _audio_ButtonsClick;

    // Plays the button click at full volume when the sound setting is on.
    void OnPlayClickSound();
    // Plays `clip` once at `volume` (0..1) on an idle player, when the sound setting is on.
    void OnPlayEffectSound(std::shared_ptr<engine::AudioClip> clip, float volume);

    // The sound setting silences the whole board: with it off, everything is heard at volume 0.
    void Update() override;

    // Players waiting to be reused, first the one that became idle first.
    const std::deque<engine::Ref<engine::GameObject>>& idlePlayers() const { return _lstAudioResource; }

  private:
    engine::GameObject* TakePlayer();
    engine::Routine ReturnWhenDone(engine::Ref<engine::GameObject> player, double seconds);

    std::deque<engine::Ref<engine::GameObject>> _lstAudioResource;
    engine::Ref<engine::Transform> _currentCamera;
    int created_ = 0;
};

// The vibrator, reached once per process through the local vibrator service (which logs).
class Vibration {
  public:
    Vibration() = delete;

    static void Vibrate(std::int64_t milliseconds);
    // `pattern`: alternating off and on durations in ms, starting with off; `repeat`: -1 for
    // no repetition, else the index in the pattern at which to repeat.
    static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    // A vibration of no stated length: the service's short default buzz.
    static void Vibrate();
    static void Cancel();
    // Always true: the request goes to the service without asking the device.
    static bool HasVibrator() { return true; }

  private:
    static services::Haptics& vibrator();
};
