#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "foundation/singleton.h"

// The sounds fired without the player: by a hotkey or a quick-play on a tile. With "Let
// sounds overlap" off, a new one replaces whatever plays (the player's sound too), as one
// sound at a time always did; with it on, each starts on a free voice and the others go on.
// They play at the player's volume. Stop all silences everything the board plays within one
// audio period.
class BoardVoices : public Torvane::Base::DesignPattern::SingletonScenelet<BoardVoices> {
    REFLECT_DERIVED(BoardVoices, engine::Behaviour, overlap, playing, voices, started)
  public:
    bool overlap = false;
    // Voices of this board playing now (updated every frame), and voices made so far.
    int playing = 0;
    int voices = 0;
    // Sounds started here since the app started.
    int started = 0;

    // At most this many sounds at once; past it the one started first is cut off.
    static constexpr int kMaxVoices = 16;

    void Play(const std::shared_ptr<engine::AudioClip>& clip);
    // Silences every sound: these voices, the player's, the buttons' clicks; and cancels the
    // player's pending timer.
    void StopAll();
    void SetOverlap(bool on);
    // Whether any sound of the app plays (the Stop all button shows only then).
    bool AnyPlaying() const;
    // The player starts its sound: with overlap off, it replaces the ones started here.
    static void BeforePlayerPlays();
    // The player's volume slider moved: the voices playing follow it.
    static void PlayerVolumeChanged(float volume);

    void Start() override;
    void Update() override;

  private:
    engine::AudioSource* FreeVoice();
    void StopOwn();
    // The player's volume: its slider's while a player is shown, else the stored one.
    static float Volume();

    std::vector<engine::Ref<engine::AudioSource>> voices_;
    std::size_t next_ = 0;  // the voice to cut off first when all are busy
};
