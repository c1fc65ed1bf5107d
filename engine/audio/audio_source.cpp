/*
 * Keeps a component's clip, loop and volume, and carries them to a voice made when first needed.
 * The setters store a value and pass it on if the voice exists; playing sends the settings again.
 * An AudioError raised while playing is logged and goes no further, so a bad sound does not stop
 * the caller. The listener's volume and the main camera are reached through the current Runtime.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_error.h"
#include "engine/audio/audio_system.h"
#include "engine/core/find.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

AudioSource::~AudioSource() = default;

// Null while the runtime has no audio, so callers must test the result; a later call tries again.
// A new voice starts with the settings stored so far, which the setters could not pass on.
AudioVoice* AudioSource::Voice() {
    Runtime& runtime = Runtime::Current();
    if (!voice_ && runtime.hasAudio()) {
        voice_ = runtime.audio().CreateVoice();
        voice_->SetLoop(loop);
        voice_->SetVolume(volume);
        if (clip) voice_->SetClip(clip);
    }
    return voice_.get();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    clip = std::move(value);
    if (voice_) voice_->SetClip(clip);
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    if (voice_) voice_->SetLoop(value);
}

void AudioSource::SetVolume(float value) {
    // The field keeps the clamped value: 1.5 is stored as 1 and -0.2 as 0.
    volume = value < 0 ? 0 : (value > 1 ? 1 : value);
    if (voice_) voice_->SetVolume(volume);
}

bool AudioSource::Play() {
    if (!clip) return false;
    try {
        if (AudioVoice* voice = Voice()) {
            // The fields are public and may have changed without the setters, so all three are
            // brought up to date here, the clip only if it is a different one.
            if (voice->clip() != clip) voice->SetClip(clip);
            voice->SetLoop(loop);
            voice->SetVolume(volume);
            return voice->Play();
        }
    } catch (const AudioError& e) {
        LogError(e.what());
    }
    return false;
}

void AudioSource::Stop() {
    if (voice_) voice_->Stop();
}

bool AudioSource::isPlaying() const {
    return voice_ && voice_->IsPlaying();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    try {
        if (AudioVoice* voice = Voice()) {
            // Refreshed first because the one-shot is heard at volume x volumeScale: 0.5 and 0.5
            // give 0.25.
            voice->SetVolume(volume);
            voice->PlayOneShot(std::move(oneShot), volumeScale);
        }
    } catch (const AudioError& e) {
        LogError(e.what());
    }
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::DumpState(Json& out) const {
    out["clip"] = clip ? Json(clip->resourcePath()) : Json(nullptr);
    out["isPlaying"] = isPlaying();
    out["loop"] = loop;
    out["volume"] = volume;
}

float AudioListener::volume() {
    Runtime& runtime = Runtime::Current();
    return runtime.hasAudio() ? runtime.audio().listenerVolume() : 1.0f;
}

// Without audio the value is dropped, and volume() goes on answering 1.
void AudioListener::SetVolume(float value) {
    Runtime& runtime = Runtime::Current();
    if (runtime.hasAudio()) runtime.audio().SetListenerVolume(value);
}

Camera* Camera::main() {
    // The predicate accepts only a Camera with isMain set, which is what makes the static_cast
    // below valid; a null result stays null.
    Component* found = Runtime::Current().world().FindComponent([](const Component& c) {
        auto* camera = dynamic_cast<const Camera*>(&c);
        return camera && camera->isMain;
    });
    return static_cast<Camera*>(found);
}

}  // namespace engine
