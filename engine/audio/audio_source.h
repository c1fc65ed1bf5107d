#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_voice.h"
#include "engine/core/component.h"

namespace engine {

// Plays clips on the object it is attached to, through the runtime's audio system.
class AudioSource : public Behaviour {
    REFLECT_DERIVED(AudioSource, Behaviour, clip, loop, volume, playOnAwake)
  public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    bool playOnAwake = false;

    ~AudioSource() override;

    void SetClip(std::shared_ptr<AudioClip> value);
    void SetLoop(bool value);
    void SetVolume(float value);
    // Starts the clip; false when there is none or it cannot be played (the audio system has
    // warned, naming the clip and why).
    bool Play();
    void Stop();
    bool isPlaying() const;
    // Plays `oneShot` once at volume x volumeScale without interrupting this source's clip.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

    void Awake() override;
    void OnDisable() override;
    void DumpState(Json& out) const override;

  private:
    AudioVoice* Voice();
    std::unique_ptr<AudioVoice> voice_;
};

// Holds the global volume of everything that is heard.
class AudioListener : public Behaviour {
    REFLECT_DERIVED(AudioListener, Behaviour)
  public:
    static float volume();
    static void SetVolume(float value);
};

// The scene's view. Only its orthographic size matters to this program (layout adapters
// set it); the object tagged "MainCamera" is the main camera.
class Camera : public Behaviour {
    REFLECT_DERIVED(Camera, Behaviour, orthographicSize, isMain)
  public:
    float orthographicSize = 5.0f;
    bool isMain = true;
    static Camera* main();
};

}  // namespace engine
