#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class AudioBackend;
class AudioClip;

// One playing sound slot: a clip with its own volume and loop flag, plus any number of
// one-shot sounds layered over it. Created by AudioSystem::CreateVoice(). A voice may be
// destroyed at any time, also after its AudioSystem: once the system is gone every call is
// a harmless no-op and IsPlaying() is false.
class AudioVoice {
  public:
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    // Replaces the clip; stops the current one (one-shots keep playing). nullptr clears it.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }

    // Starts the clip from its beginning, restarting it if it is already playing. Decodes
    // the clip first if needed. Returns false when there is no clip or it cannot be played;
    // the reason goes to the system's warning sink.
    bool Play();

    // Silences the clip and this voice's one-shots.
    void Stop();

    // Whether the voice's own clip is playing (one-shots do not count).
    bool IsPlaying() const;

    // Takes effect at once, also while playing: switching it off lets the current pass
    // finish and then stop.
    void SetLoop(bool loop);
    bool loop() const { return loop_; }

    // 0..1 (clamped), applied at once to the clip and to this voice's one-shots.
    void SetVolume(float volume);
    float volume() const { return volume_; }

    // Plays `clip` once at volume() * volumeScale on a transient source, leaving the
    // voice's own clip alone. Returns false (and warns) if the clip cannot be played.
    bool PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  private:
    friend class AudioSystem;
    AudioVoice(std::weak_ptr<AudioBackend> backend, unsigned int source, std::uint64_t id);
    // The voice's source on the backend's current device; after an output switch the clip
    // is no longer attached to it.
    unsigned int Source(AudioBackend& backend);

    std::weak_ptr<AudioBackend> backend_;
    unsigned int source_;
    std::uint64_t id_;
    std::shared_ptr<AudioClip> clip_;
    bool attached_ = false;         // the source holds clip_'s buffer
    std::uint64_t generation_ = 0;  // the backend's device generation source_ belongs to
    bool loop_ = false;
    float volume_ = 1.0f;
};

}  // namespace engine
