#pragma once

#include <AL/al.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/audio/al_device.h"
#include "engine/audio/al_source.h"
#include "engine/audio/audio_buffer_cache.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/one_shot_pool.h"

namespace engine {

// The OpenAL state an AudioSystem shares with its voices. The system owns it; voices hold
// weak references, so a voice that outlives its system finds it gone instead of touching a
// destroyed context.
class AudioBackend {
  public:
    AudioBackend(std::unique_ptr<AlDevice> device, std::size_t maxOneShots, std::size_t bufferBudgetBytes,
                 AudioWarningSink warn)
        : device_(std::move(device)),
          buffers_(bufferBudgetBytes),
          oneShots_(maxOneShots),
          warn_(std::move(warn)) {}

    // Deletes the sources before the buffers they may hold, and both before the context.
    ~AudioBackend() {
        device_->MakeCurrent();
        for (auto& [id, source] : voiceSources_) {
            ResetSource(source);
            alDeleteSources(1, &source);
        }
    }

    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    // Every entry point calls this before touching OpenAL.
    AlDevice& device() {
        device_->MakeCurrent();
        return *device_;
    }
    AudioBufferCache& buffers() { return buffers_; }
    OneShotPool& oneShots() { return oneShots_; }
    void Warn(const std::string& message) const { warn_(message); }

    // Moves everything onto `next` (another output): sources and buffers belong to a device,
    // so every voice gets a fresh source and every clip is uploaded again on its next play.
    // What was playing stops; voices notice the new generation and re-attach their clips.
    void Replace(std::unique_ptr<AlDevice> next) {
        device_->MakeCurrent();
        for (auto& [id, source] : voiceSources_) {
            ResetSource(source);
            alDeleteSources(1, &source);
        }
        oneShots_.Clear();
        buffers_.Clear();
        device_ = std::move(next);
        device_->MakeCurrent();
        for (auto& [id, source] : voiceSources_) source = CreateFlatSource();
        quietSeconds_ = 0;
        ++generation_;
    }

    // Silences every voice's clip and every one-shot; the next mixed period is quiet.
    void StopAll() {
        device_->MakeCurrent();
        for (auto& [id, source] : voiceSources_) alSourceStop(source);
        oneShots_.Clear();
    }

    bool AnyPlaying() {
        device_->MakeCurrent();
        oneShots_.Reap();
        return AnythingPlaying();
    }

    // Bumped by Replace(): a voice holding an older generation re-reads its source.
    std::uint64_t generation() const { return generation_; }
    ALuint SourceOf(std::uint64_t id) const {
        auto it = voiceSources_.find(id);
        return it == voiceSources_.end() ? 0 : it->second;
    }

    // While set, the mixer never rests: a stream that restarts (a virtual microphone's sink
    // behind it) can take a quarter of a second before the next sound is heard.
    void KeepAwake(bool on) {
        keepAwake_ = on;
        if (on) Wake();
    }

    // Called just after each play call reaches OpenAL (benchmarks time presses by it).
    std::function<void()> onPlay;
    void Played() const {
        if (onPlay) onPlay();
    }

    // Before a sound starts: the sound card's mixer runs again if it was resting.
    void Wake() {
        device_->Resume();
        quietSeconds_ = 0;
    }
    // Called each frame with its length: once nothing has played for kRestAfterSeconds, the
    // sound card's mixer rests until the next sound.
    void RestWhenQuiet(double seconds) {
        if (keepAwake_) return;
        if (device_->loopback() || device_->paused()) return;
        if (AnythingPlaying()) {
            quietSeconds_ = 0;
        } else if ((quietSeconds_ += seconds) >= kRestAfterSeconds) {
            device_->Pause();
        }
    }

    // Seconds until the mixer next changes on its own, as a loop that sleeps between frames must
    // know: the earliest end of a sound playing once, or the moment a quiet mixer rests.
    // Nothing when only a new sound (or a stop) can change it.
    std::optional<double> SecondsUntilDue() const {
        if (device_->loopback()) return std::nullopt;
        std::optional<double> due;
        bool playing = false;
        auto consider = [&](ALuint source) {
            ALint state = AL_STOPPED;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING) return;
            playing = true;
            if (const auto left = SecondsLeft(source)) due = due ? std::min(*due, *left) : *left;
        };
        oneShots_.ForEachActive(consider);
        for (const auto& [id, source] : voiceSources_) consider(source);
        if (playing) return due;
        // A sound that stopped still has to be reaped (a pool's source goes back to idle).
        if (oneShots_.playing() > 0) return 0.0;
        if (keepAwake_ || device_->paused()) return std::nullopt;
        return std::max(kRestAfterSeconds - quietSeconds_, 0.0);
    }

    std::uint64_t AddVoice(ALuint source) {
        voiceSources_.emplace(++lastVoiceId_, source);
        return lastVoiceId_;
    }
    void RemoveVoice(std::uint64_t id) {
        if (auto it = voiceSources_.find(id); it != voiceSources_.end()) {
            ResetSource(it->second);
            alDeleteSources(1, &it->second);
            voiceSources_.erase(it);
        }
    }

  private:
    static constexpr double kRestAfterSeconds = 1.0;

    // How long a playing source has left: none while it loops.
    static std::optional<double> SecondsLeft(ALuint source) {
        ALint looping = AL_FALSE, buffer = 0, offset = 0;
        alGetSourcei(source, AL_LOOPING, &looping);
        if (looping == AL_TRUE) return std::nullopt;
        alGetSourcei(source, AL_BUFFER, &buffer);
        alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
        ALint bytes = 0, channels = 0, bits = 0, rate = 0;
        alGetBufferi(static_cast<ALuint>(buffer), AL_SIZE, &bytes);
        alGetBufferi(static_cast<ALuint>(buffer), AL_CHANNELS, &channels);
        alGetBufferi(static_cast<ALuint>(buffer), AL_BITS, &bits);
        alGetBufferi(static_cast<ALuint>(buffer), AL_FREQUENCY, &rate);
        ALfloat pitch = 1;
        alGetSourcef(source, AL_PITCH, &pitch);
        // Without a buffer to measure (or one it cannot describe), look again shortly.
        if (buffer == 0 || channels <= 0 || bits <= 0 || rate <= 0 || !(pitch > 0)) return kLookAgainSeconds;
        const double frames = static_cast<double>(bytes) / (channels * (bits / 8));
        return std::max((frames - offset) / rate / pitch, 0.0);
    }
    static constexpr double kLookAgainSeconds = 0.05;

    bool AnythingPlaying() const {
        if (oneShots_.playing() > 0) return true;
        for (const auto& [id, source] : voiceSources_) {
            ALint state = AL_STOPPED;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) return true;
        }
        return false;
    }

    // Destroyed bottom-up: sources, then buffers, then the device.
    std::unique_ptr<AlDevice> device_;
    AudioBufferCache buffers_;
    OneShotPool oneShots_;
    AudioWarningSink warn_;
    std::unordered_map<std::uint64_t, ALuint> voiceSources_;
    std::uint64_t lastVoiceId_ = 0;
    std::uint64_t generation_ = 0;
    double quietSeconds_ = 0;
    bool keepAwake_ = false;
};

}  // namespace engine
