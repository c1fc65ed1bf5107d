/*
 * Hands out OpenAL sources to short sounds and takes them back, moving each between an active list
 * in starting order and an idle list. Play() first reaps what has finished, then takes a source. A
 * new source is created only when none is idle and fewer than max_ are active, so the total never
 * passes max_.
 */
#include "engine/audio/one_shot_pool.h"

#include <algorithm>
#include <utility>

#include "engine/audio/al_source.h"

namespace engine {

OneShotPool::~OneShotPool() {
    Clear();
}

void OneShotPool::Clear() {
    for (const Shot& shot : active_) {
        ResetSource(shot.source);
        alDeleteSources(1, &shot.source);
    }
    for (ALuint source : idle_) alDeleteSources(1, &source);
    active_.clear();
    idle_.clear();
}

ALuint OneShotPool::TakeSource() {
    if (active_.size() >= max_) {
        const ALuint source = active_.front().source;
        ResetSource(source);
        active_.erase(active_.begin());
        return source;
    }
    if (!idle_.empty()) {
        const ALuint source = idle_.back();
        idle_.pop_back();
        return source;
    }
    return CreateFlatSource();
}

void OneShotPool::Play(std::uint64_t owner, std::shared_ptr<AudioClip> clip, ALuint buffer, float volume,
                       float scale) {
    Reap();
    const ALuint source = TakeSource();
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcef(source, AL_GAIN, volume * scale);
    alSourcePlay(source);
    // Appending keeps the list oldest first, which TakeSource() relies on when it cuts off the
    // front entry.
    active_.push_back(Shot{source, owner, std::move(clip), scale});
}

void OneShotPool::SetVolume(std::uint64_t owner, float volume) {
    for (const Shot& shot : active_) {
        // The shot's own scale is kept so that volume changes do not lose it: volume 0.5 on a shot
        // of scale 0.8 gives 0.4.
        if (shot.owner == owner) alSourcef(shot.source, AL_GAIN, volume * shot.scale);
    }
}

void OneShotPool::Stop(std::uint64_t owner) {
    std::erase_if(active_, [&](const Shot& shot) {
        if (shot.owner != owner) return false;
        ResetSource(shot.source);
        idle_.push_back(shot.source);
        return true;
    });
}

void OneShotPool::Reap() {
    std::erase_if(active_, [&](const Shot& shot) {
        ALint state = AL_STOPPED;
        alGetSourcei(shot.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return false;
        ResetSource(shot.source);
        idle_.push_back(shot.source);
        return true;
    });
}

}  // namespace engine
