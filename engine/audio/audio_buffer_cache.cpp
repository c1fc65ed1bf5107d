/*
 * Keeps one OpenAL buffer per clip, uploaded on first use, and deletes the least recently used
 * ones when their total size passes the budget. Acquire drives it all: it drops entries of dead
 * clips, looks the clip up, and on a miss uploads it and evicts others. Entries do not keep their
 * clips alive. The calls act on the current OpenAL context, so the owning device must be current,
 * also during destruction.
 */
#include "engine/audio/audio_buffer_cache.h"

#include <AL/alext.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_error.h"

namespace engine {
namespace {

std::string AlErrorText(ALenum err) {
    const ALchar* text = alGetString(err);
    return text != nullptr ? text : "error " + std::to_string(err);
}

std::string Describe(const AudioClip& clip) {
    return clip.file().empty() ? "sound '" + clip.resourcePath() + "'"
                               : "sound file '" + clip.file().string() + "'";
}

// Uploads the clip as 16-bit stereo; returns the buffer and sets `bytes` to its size.
ALuint Upload(AudioClip& clip, std::size_t& bytes) {
    std::vector<std::int16_t> pcm = clip.ReadPcm16();
    if (clip.channels() == 1) {
        pcm.resize(pcm.size() * 2);
        // Widens mono in place, back to front, so that no sample is overwritten before it is read.
        // For [a, b], b goes to slots 3 and 2, then a to 1 and 0; going forward, a would replace b
        // first.
        for (std::size_t i = pcm.size() / 2; i-- > 0;) pcm[2 * i] = pcm[2 * i + 1] = pcm[i];
    }
    // Checked before the cast below, since ALsizei is signed and a larger byte count would not
    // fit.
    if (pcm.size() > static_cast<std::size_t>(std::numeric_limits<ALsizei>::max()) / sizeof(std::int16_t)) {
        throw AudioError(Describe(clip) + " is too long to play (over 2 GiB of samples)");
    }

    alGetError();  // clear anything left over from earlier calls
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (ALenum err = alGetError(); err != AL_NO_ERROR) {
        throw AudioError("cannot create an OpenAL buffer for " + Describe(clip) + ": " + AlErrorText(err));
    }
    bytes = pcm.size() * sizeof(std::int16_t);
    alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(), static_cast<ALsizei>(bytes), clip.frequency());
    if (ALenum err = alGetError(); err != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        throw AudioError("cannot upload " + Describe(clip) + " to OpenAL: " + AlErrorText(err));
    }
    return buffer;
}

}  // namespace

AudioBufferCache::~AudioBufferCache() {
    Clear();
}

void AudioBufferCache::Clear() {
    // Sources must have let go of these buffers by now, as OpenAL refuses to delete one still
    // attached; AudioBackend::Replace resets its sources first for this reason.
    for (auto& [key, entry] : entries_) alDeleteBuffers(1, &entry.buffer);
    entries_.clear();
    bytes_ = 0;
}

ALuint AudioBufferCache::Acquire(const std::shared_ptr<AudioClip>& clip) {
    // Comes before the lookup because the key is a bare address: a new clip may be allocated where
    // a dead one was, and would otherwise get the old sound.
    PruneExpired();
    if (auto it = entries_.find(clip.get()); it != entries_.end()) {
        it->second.lastUse = ++useClock_;
        return it->second.buffer;
    }
    std::size_t bytes = 0;
    const ALuint buffer = Upload(*clip, bytes);
    entries_.emplace(clip.get(), Entry{clip, buffer, bytes, ++useClock_});
    bytes_ += bytes;
    // The new buffer is exempt, as the caller is about to use it, so a single clip larger than the
    // budget still plays and leaves the total above it.
    Evict(clip.get());
    return buffer;
}

void AudioBufferCache::Erase(std::unordered_map<const AudioClip*, Entry>::iterator it) {
    bytes_ -= it->second.bytes;
    entries_.erase(it);
}

void AudioBufferCache::Evict(const AudioClip* keep) {
    if (bytes_ <= budget_) return;
    std::vector<std::unordered_map<const AudioClip*, Entry>::iterator> byAge;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first != keep) byAge.push_back(it);
    }
    std::sort(byAge.begin(), byAge.end(),
              [](const auto& a, const auto& b) { return a->second.lastUse < b->second.lastUse; });
    // Oldest first, stopping once the total fits: with a budget of 10 MB and 4 MB each for A, B
    // and the new C, deleting A leaves 8 and B stays.
    for (auto it : byAge) {
        if (bytes_ <= budget_) break;
        // Clears earlier errors, so the check below reflects this deletion alone.
        alGetError();
        alDeleteBuffers(1, &it->second.buffer);
        // A source still holds it (playing, or stopped with it attached): keep it.
        if (alGetError() != AL_NO_ERROR) continue;
        Erase(it);
        ++evictions_;
    }
}

void AudioBufferCache::PruneExpired() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            bytes_ -= it->second.bytes;
            it = entries_.erase(it);
            ++releases_;
        } else {
            ++it;
        }
    }
}

}  // namespace engine
