#pragma once

#include <AL/al.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class AudioClip;

// One OpenAL buffer per clip, uploaded on first use as 16-bit stereo PCM and kept while the
// clip lives and the byte budget allows. OpenAL Soft treats a mono buffer as a point source
// and pans it into both channels at reduced level, so mono clips are duplicated into two
// equal channels to keep the level heard equal to the level in the clip.
//
// When the buffers together pass the budget, the least recently played ones that no source
// holds are deleted; a clip whose buffer went is uploaded again when next played. Memory
// then stays near the budget however large the catalogue is. A buffer a source still holds
// is never deleted (OpenAL refuses), so the budget can be passed while many sounds play.
//
// Callers must keep the clip alive while any source uses its buffer; a buffer whose clip
// has died is then unused and can be deleted.
class AudioBufferCache {
  public:
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t{64} << 20;

    explicit AudioBufferCache(std::size_t budgetBytes = kDefaultBudgetBytes) : budget_(budgetBytes) {}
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
    // Bytes of PCM held in OpenAL buffers.
    std::size_t bytes() const { return bytes_; }
    std::size_t budget() const { return budget_; }
    // Buffers deleted to stay within the budget, since the start.
    std::uint64_t evictions() const { return evictions_; }
    // Buffers deleted because their clip no longer exists, since the start.
    std::uint64_t releases() const { return releases_; }

  private:
    struct Entry {
        std::weak_ptr<AudioClip> clip;
        ALuint buffer = 0;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };
    void Erase(std::unordered_map<const AudioClip*, Entry>::iterator it);
    // Deletes least recently used buffers (never `keep`) until within the budget.
    void Evict(const AudioClip* keep);

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t useClock_ = 0;
    std::uint64_t evictions_ = 0;
    std::uint64_t releases_ = 0;
    // Keyed by address; the weak pointer tells a live clip from a new one that happens to
    // reuse a dead clip's address.
    std::unordered_map<const AudioClip*, Entry> entries_;
};

}  // namespace engine
