#include "engine/audio/audio_buffer_cache.h"

#include <AL/alext.h>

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

ALuint Upload(AudioClip& clip) {
    clip.EnsureDecoded();
    const std::vector<float>& samples = clip.data();
    std::vector<float> stereo;
    if (clip.channels() == 1) {
        stereo.resize(samples.size() * 2);
        for (std::size_t i = 0; i < samples.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = samples[i];
    }
    const std::vector<float>& upload = clip.channels() == 1 ? stereo : samples;
    if (upload.size() > static_cast<std::size_t>(std::numeric_limits<ALsizei>::max()) / sizeof(float)) {
        throw AudioError(Describe(clip) + " is too long to play (over 2 GiB of samples)");
    }

    alGetError();  // clear anything left over from earlier calls
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (ALenum err = alGetError(); err != AL_NO_ERROR) {
        throw AudioError("cannot create an OpenAL buffer for " + Describe(clip) + ": " + AlErrorText(err));
    }
    alBufferData(buffer, AL_FORMAT_STEREO_FLOAT32, upload.data(),
                 static_cast<ALsizei>(upload.size() * sizeof(float)), clip.frequency());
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
    for (auto& [key, entry] : entries_) alDeleteBuffers(1, &entry.buffer);
    entries_.clear();
}

ALuint AudioBufferCache::Acquire(const std::shared_ptr<AudioClip>& clip) {
    PruneExpired();
    if (auto it = entries_.find(clip.get()); it != entries_.end()) return it->second.buffer;
    const ALuint buffer = Upload(*clip);
    entries_.emplace(clip.get(), Entry{clip, buffer});
    return buffer;
}

void AudioBufferCache::PruneExpired() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
