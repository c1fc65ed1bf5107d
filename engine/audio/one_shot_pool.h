#pragma once

#include <AL/al.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;

// Transient sources for fire-and-forget sounds layered over a voice's own clip. Finished
// sources are recycled; when every source is busy the oldest sound is cut off and its
// source reused, so a button mashed a hundred times cannot exhaust OpenAL's sources.
class OneShotPool {
  public:
    explicit OneShotPool(std::size_t maxSources) : max_(maxSources == 0 ? 1 : maxSources) {}
    ~OneShotPool();  // the owning context must be current
    OneShotPool(const OneShotPool&) = delete;
    OneShotPool& operator=(const OneShotPool&) = delete;

    // Plays `buffer` (the buffer of `clip`, kept alive while it plays) once at
    // volume * scale. Throws AudioError if no source can be created.
    void Play(std::uint64_t owner, std::shared_ptr<AudioClip> clip, ALuint buffer, float volume, float scale);
    void SetVolume(std::uint64_t owner, float volume);
    void Stop(std::uint64_t owner);

    // Stops and deletes every source (the owning context must be current).
    void Clear();

    // Returns finished sources to the idle list and lets go of their clips.
    void Reap();

    std::size_t playing() const { return active_.size(); }
    // The sources of the sounds that may still play.
    template <class Fn>
    void ForEachActive(Fn&& fn) const {
        for (const Shot& shot : active_) fn(shot.source);
    }
    std::size_t sourceCount() const { return active_.size() + idle_.size(); }

  private:
    struct Shot {
        ALuint source;
        std::uint64_t owner;
        std::shared_ptr<AudioClip> clip;
        float scale;
    };

    ALuint TakeSource();

    std::size_t max_;
    std::vector<Shot> active_;  // oldest first
    std::vector<ALuint> idle_;
};

}  // namespace engine
