#pragma once

#include <AL/al.h>

#include <cstdint>
#include <memory>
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
    // Destroyed bottom-up: sources, then buffers, then the device.
    std::unique_ptr<AlDevice> device_;
    AudioBufferCache buffers_;
    OneShotPool oneShots_;
    AudioWarningSink warn_;
    std::unordered_map<std::uint64_t, ALuint> voiceSources_;
    std::uint64_t lastVoiceId_ = 0;
};

}  // namespace engine
