/*
 * Drives one OpenAL source per voice and reaches the shared backend through a weak pointer, which
 * the methods lock before touching OpenAL. Clip, loop flag and volume live in the voice itself, so
 * Play() can write them again to whatever source it gets after an output switch. One-shots go to
 * the backend's pool under the voice's id, which is how Stop(), SetVolume() and the destructor
 * find them again.
 */
#include "engine/audio/audio_voice.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "engine/audio/al_source.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_error.h"

namespace engine {
namespace {

static_assert(std::is_same_v<ALuint, unsigned int>, "AudioVoice stores OpenAL source names as unsigned int");

float ClampUnit(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

std::string Describe(const AudioClip& clip) {
    return "sound '" + clip.resourcePath() + "'";
}

}  // namespace

AudioVoice::AudioVoice(std::weak_ptr<AudioBackend> backend, unsigned int source, std::uint64_t id)
    : backend_(std::move(backend)), source_(source), id_(id) {
    if (auto shared = backend_.lock()) generation_ = shared->generation();
}

// The stored source name is only meaningful on the device generation it came from, so methods that
// write to the source take it from here. Clearing attached_ makes the next Play() acquire the
// clip's buffer again.
unsigned int AudioVoice::Source(AudioBackend& backend) {
    if (backend.generation() != generation_) {
        generation_ = backend.generation();
        source_ = backend.SourceOf(id_);
        attached_ = false;
    }
    return source_;
}

AudioVoice::~AudioVoice() {
    if (auto backend = backend_.lock()) {
        backend->device();
        backend->oneShots().Stop(id_);
        backend->RemoveVoice(id_);
    }
}

void AudioVoice::SetClip(std::shared_ptr<AudioClip> clip) {
    if (auto backend = backend_.lock()) {
        backend->device();
        ResetSource(Source(*backend));
    }
    // The new clip is not decoded or attached here; that waits for Play(), so a clip that fails is
    // reported there.
    attached_ = false;
    clip_ = std::move(clip);
}

bool AudioVoice::Play() {
    auto backend = backend_.lock();
    if (!backend || !clip_) return false;
    backend->device();
    const ALuint source = Source(*backend);
    if (!attached_) {
        try {
            const ALuint buffer = backend->buffers().Acquire(clip_);
            alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
            // Set only after Acquire() has succeeded, so a failed clip is tried again by the next
            // Play() and a working one skips this step on replays.
            attached_ = true;
        } catch (const AudioError& e) {
            backend->Warn("cannot play " + Describe(*clip_) + ": " + e.what());
            return false;
        }
    }
    alSourcei(source, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, volume_);
    alSourceRewind(source);
    backend->Wake();
    alSourcePlay(source);
    backend->Played();
    return true;
}

void AudioVoice::Stop() {
    if (auto backend = backend_.lock()) {
        backend->device();
        alSourceStop(Source(*backend));
        backend->oneShots().Stop(id_);
    }
}

bool AudioVoice::IsPlaying() const {
    auto backend = backend_.lock();
    // A voice whose output was switched under it plays nothing until its next Play().
    if (!backend || !attached_ || backend->generation() != generation_) return false;
    backend->device();
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AudioVoice::SetLoop(bool loop) {
    loop_ = loop;
    if (auto backend = backend_.lock()) {
        backend->device();
        alSourcei(Source(*backend), AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void AudioVoice::SetVolume(float volume) {
    volume_ = ClampUnit(volume);
    if (auto backend = backend_.lock()) {
        backend->device();
        alSourcef(Source(*backend), AL_GAIN, volume_);
        backend->oneShots().SetVolume(id_, volume_);
    }
}

bool AudioVoice::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    auto backend = backend_.lock();
    if (!backend || !clip) return false;
    backend->device();
    // There is no upper limit: volume 0.5 with scale 3 asks for a gain of 1.5. Negative and NaN
    // scales become 0.
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    try {
        // Finished one-shots let go of their buffers first, so the cache may evict them.
        backend->oneShots().Reap();
        const ALuint buffer = backend->buffers().Acquire(clip);
        backend->Wake();
        backend->oneShots().Play(id_, clip, buffer, volume_, scale);
        backend->Played();
        return true;
    } catch (const AudioError& e) {
        backend->Warn("cannot play " + Describe(*clip) + " as a one-shot: " + e.what());
        return false;
    }
}

}  // namespace engine
