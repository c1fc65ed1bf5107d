#pragma once

#include <AL/al.h>

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace engine {

class AudioClip;

// One OpenAL buffer per clip, uploaded on first use and kept while the clip lives. Every
// buffer is stereo: OpenAL Soft treats a mono buffer as a point source and pans it into
// both channels at reduced level, so mono clips are duplicated into two equal channels to
// keep the level heard equal to the level in the clip.
//
// Callers must keep the clip alive while any source uses its buffer; a buffer whose clip
// has died is then unused and can be deleted.
class AudioBufferCache {
  public:
    AudioBufferCache() = default;
    ~AudioBufferCache();
    AudioBufferCache(const AudioBufferCache&) = delete;
    AudioBufferCache& operator=(const AudioBufferCache&) = delete;

    // Decodes the clip if needed and returns its buffer. Throws AudioError naming the clip
    // when decoding or the upload fails.
    ALuint Acquire(const std::shared_ptr<AudioClip>& clip);

    // Deletes every buffer (before the device they belong to goes away).
    void Clear();

    // Deletes the buffers of clips that no longer exist.
    void PruneExpired();

    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<AudioClip> clip;
        ALuint buffer = 0;
    };
    // Keyed by address; the weak pointer tells a live clip from a new one that happens to
    // reuse a dead clip's address.
    std::unordered_map<const AudioClip*, Entry> entries_;
};

}  // namespace engine
