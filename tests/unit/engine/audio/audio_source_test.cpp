/*
 * Exercises an audio source component inside a running runtime and judges it by the samples it
 * produces rather than by its state alone. The base fixture gives the runtime a headless audio
 * system, and each step runs one frame and then mixes that frame's time into a captured stereo
 * buffer. Tests note the rendered frame count just before an action, step on, then search the
 * capture for where sound starts, stops or holds a level. Most timing checks allow one audio
 * period of slack. The parameterized fixtures reuse the same machinery for volume combinations and
 * for ways of silencing a source.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "support/runtime_fixture.h"
#include "support/audio_test_support.h"

// The AudioSource component in a running runtime, heard through the loopback capture the way
// the host renders it: each frame runs, then the audio of that frame's time is mixed.
namespace {

using audio_test::ConstantClip;

class AudioSourceTest : public test_support::RuntimeTest {
  protected:
    static constexpr int kRate = engine::AudioSystem::kSampleRate;

    AudioSourceTest() {
        // The audio system is installed before the source is created, so the component only ever
        // meets the headless one. The options keep a pointer to audioWarnings, which lets a test
        // assert on it later.
        runtime().SetAudio(
            std::make_unique<engine::AudioSystem>(audio_test::HeadlessOptions(&audioWarnings)));
        audio = &runtime().audio();
        source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
    }

    // One frame of the host loop: the runtime's frame, then that frame's audio.
    void Step() {
        // The order matters: what the frame changes, such as a deferred destroy, must be in place
        // before that frame's audio is mixed.
        Frame();
        audio->Render(kStep);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    // Rounds to the nearest whole number of frames, so the time that passes can differ slightly
    // from the request. Tests therefore read rendered() instead of computing positions from
    // seconds.
    void StepSeconds(double seconds) { Steps(static_cast<int>(std::lround(seconds / kStep))); }

    int period() const { return audio->periodFrames(); }
    std::int64_t rendered() const { return audio->renderedFrames(); }
    // The capture is interleaved stereo, two floats per frame, so frame 3 sits at indices 6 and 7.
    std::int64_t captured() const { return static_cast<std::int64_t>(audio->captured().size() / 2); }
    float Left(std::int64_t frame) const { return audio->captured().at(static_cast<std::size_t>(frame * 2)); }
    // One channel above the threshold is enough. The small tolerance keeps rounding residue from
    // counting as sound.
    bool Audible(std::int64_t frame) const {
        const auto& c = audio->captured();
        return std::fabs(c.at(static_cast<std::size_t>(frame * 2))) > 1e-4f ||
               std::fabs(c.at(static_cast<std::size_t>(frame * 2 + 1))) > 1e-4f;
    }
    // Returns -1 when nothing is audible, so a caller that uses the result as a position has to
    // rule that out first.
    std::int64_t FirstSoundFrom(std::int64_t from) const {
        for (std::int64_t f = from; f < captured(); ++f)
            if (Audible(f)) return f;
        return -1;
    }
    // `end` is exclusive and is clamped to what has been captured. Returns -1 if all of it is
    // silent.
    std::int64_t LastSoundBefore(std::int64_t end) const {
        for (std::int64_t f = std::min(end, captured()) - 1; f >= 0; --f)
            if (Audible(f)) return f;
        return -1;
    }
    // A range with no captured frames counts as silent, so render past `from` before relying on
    // this.
    bool SilentFrom(std::int64_t from) const { return FirstSoundFrom(from) < 0; }
    // Every frame in [begin, end) is at `level` in both channels.
    ::testing::AssertionResult LevelBetween(std::int64_t begin, std::int64_t end, float level) const {
        // Checked up front because the loop below indexes without bounds checks.
        if (end > captured())
            return ::testing::AssertionFailure() << "only " << captured() << " frames captured";
        const auto& c = audio->captured();
        for (std::int64_t f = begin; f < end; ++f) {
            const float l = c[static_cast<std::size_t>(f * 2)], r = c[static_cast<std::size_t>(f * 2 + 1)];
            if (std::fabs(l - level) > 1e-3f || std::fabs(r - level) > 1e-3f)
                return ::testing::AssertionFailure()
                       << "frame " << f << " is (" << l << ", " << r << "), expected " << level;
        }
        return ::testing::AssertionSuccess();
    }

    std::vector<std::string> audioWarnings;
    // Borrowed from the runtime, which owns the audio system.
    engine::AudioSystem* audio = nullptr;
    engine::AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayIsHeardFromTheFrameItWasCalledInAtTheClipsLevel) {
    source->SetClip(ConstantClip(1.0, 0.5f));
    Steps(7);  // some time first, not a whole number of audio periods
    // Read before Play() with no rendering in between, so it marks the exact position of the call
    // in the capture.
    const std::int64_t playedAt = rendered();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(0.5);

    const std::int64_t first = FirstSoundFrom(0);
    ASSERT_GE(first, 0) << "nothing was heard";
    EXPECT_LE(std::abs(first - playedAt), period())
        << "played at frame " << playedAt << ", heard at " << first;
    EXPECT_TRUE(LevelBetween(first, rendered(), 0.5f))
        << "a mono clip is heard at full level in both channels";
}

struct VolumeCase {
    const char* name;
    float sourceVolume;
    float listenerVolume;
    float oneShotScale;  // below 0: no one-shot
    float expected;
};

class AudioSourceVolumeTest : public AudioSourceTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioSourceVolumeTest, TheSourceVolumeAndTheListenerScaleWhatIsHeard) {
    const VolumeCase& c = GetParam();
    source->SetVolume(c.sourceVolume);
    engine::AudioListener::SetVolume(c.listenerVolume);
    // The sign picks the path: -1 plays the source's own clip, while 0 or more goes through
    // PlayOneShot with that scale.
    if (c.oneShotScale < 0) {
        source->SetClip(ConstantClip(1.0, 0.8f));
        source->Play();
    } else {
        source->PlayOneShot(ConstantClip(1.0, 0.8f), c.oneShotScale);
    }
    StepSeconds(0.25);
    // One period is trimmed from each end so that only the steady part is compared.
    EXPECT_TRUE(LevelBetween(period(), rendered() - period(), c.expected));
}

// Expected levels are the clip's 0.8 times each factor, with the source volume limited to 0 to 1.
// OneShotScaled gives 0.8 × 0.5 × 1 × 0.5 = 0.2, and a source volume of 3 counts as 1, giving 0.8.
INSTANTIATE_TEST_SUITE_P(Volumes, AudioSourceVolumeTest,
                         ::testing::Values(VolumeCase{"Full", 1, 1, -1, 0.8f},
                                           VolumeCase{"HalfSource", 0.5f, 1, -1, 0.4f},
                                           VolumeCase{"HalfListener", 1, 0.5f, -1, 0.4f},
                                           VolumeCase{"BothHalf", 0.5f, 0.5f, -1, 0.2f},
                                           VolumeCase{"SourceAboveOneIsOne", 3, 1, -1, 0.8f},
                                           VolumeCase{"NegativeSourceIsSilent", -1, 1, -1, 0},
                                           VolumeCase{"OneShotScaled", 0.5f, 1, 0.5f, 0.2f},
                                           VolumeCase{"OneShotFull", 1, 1, 1, 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SilenceCase {
    const char* name;
    // A plain function pointer, so the lambdas passed in must not capture anything.
    void (*silence)(engine::AudioSource*);
};

class AudioSourceSilenceTest : public AudioSourceTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(AudioSourceSilenceTest, SilencesWithinOneAudioPeriod) {
    source->SetClip(ConstantClip(2.0, 0.5f));
    source->SetLoop(true);
    source->Play();
    StepSeconds(0.3);
    const std::int64_t silencedAt = rendered();
    GetParam().silence(source);
    StepSeconds(0.2);

    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(SilentFrom(silencedAt + period()))
        << "still heard at frame " << FirstSoundFrom(silencedAt + period());
    // The lower bound proves the source was audible right up to the action; the silence check
    // alone would also pass for a source that never played.
    EXPECT_GE(LastSoundBefore(rendered()), silencedAt - period()) << "silenced too early";
    engine::Json state;
    source->DumpState(state);
    EXPECT_EQ(state["isPlaying"], false);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AudioSourceSilenceTest,
    ::testing::Values(SilenceCase{"Stop", [](engine::AudioSource* s) { s->Stop(); }},
                      SilenceCase{"ObjectDeactivated",
                                  [](engine::AudioSource* s) { s->gameObject()->SetActive(false); }},
                      SilenceCase{"SourceDisabled", [](engine::AudioSource* s) { s->SetEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, DestroyingTheObjectSilencesItAtTheEndOfTheFrame) {
    source->SetClip(ConstantClip(2.0, 0.5f));
    source->Play();
    StepSeconds(0.3);
    // The source goes away with its object during the coming steps, so from here on only the
    // capture is examined, never `source`.
    engine::Destroy(source->gameObject());
    const std::int64_t destroyedAt = rendered();
    StepSeconds(0.2);
    EXPECT_TRUE(SilentFrom(destroyedAt + period()));
}

TEST_F(AudioSourceTest, ALoopRepeatsAndAPlainClipPlaysOnce) {
    // 0.1 s loud then 0.1 s quiet: every repeat is heard as the loud part again.
    std::vector<float> samples(static_cast<std::size_t>(kRate / 5), 0.0f);
    // At 48 kHz this makes 4800 loud frames followed by 4800 silent ones.
    std::fill(samples.begin(), samples.begin() + kRate / 10, 0.5f);
    auto clip = engine::AudioClip::FromSamples(samples, 1, kRate, "beep");

    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    StepSeconds(1.0);
    EXPECT_TRUE(source->isPlaying());
    const std::int64_t start = FirstSoundFrom(0);
    ASSERT_GE(start, 0);
    // Four passes of 0.2 s need 0.8 s of the 1.0 s rendered, leaving room for a late start.
    for (int pass = 0; pass < 4; ++pass) {
        const std::int64_t at = start + pass * (kRate / 5);
        SCOPED_TRACE("pass " + std::to_string(pass));
        // Two frames at each edge are skipped to tolerate the transition. At 48 kHz, pass 1 is
        // checked as loud from start + 9602 up to start + 14398.
        EXPECT_TRUE(LevelBetween(at + 2, at + kRate / 10 - 2, 0.5f));
        EXPECT_TRUE(LevelBetween(at + kRate / 10 + 2, at + kRate / 5 - 2, 0.0f));
    }

    source->Stop();
    source->SetLoop(false);
    StepSeconds(0.1);
    const std::int64_t again = rendered();
    source->Play();
    StepSeconds(0.5);
    EXPECT_FALSE(source->isPlaying());
    // Only the first 0.1 s of the clip is loud, so a second pass would push the last sound well
    // beyond this limit.
    EXPECT_LE(LastSoundBefore(rendered()), again + kRate / 10 + period()) << "without the loop it ends";
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectFirstBecomesActive) {
    engine::GameObject* object = engine::GameObject::Create("Jingle");
    // Deactivated before the component is added, so the clip and flag can be set before the source
    // first becomes active.
    object->SetActive(false);
    auto* jingle = object->AddComponent<engine::AudioSource>();
    jingle->clip = ConstantClip(1.0, 0.25f);
    jingle->playOnAwake = true;
    StepSeconds(0.1);
    EXPECT_FALSE(jingle->isPlaying());
    EXPECT_TRUE(SilentFrom(0));

    const std::int64_t activatedAt = rendered();
    object->SetActive(true);
    StepSeconds(0.2);
    EXPECT_TRUE(jingle->isPlaying());
    EXPECT_LE(std::abs(FirstSoundFrom(0) - activatedAt), period());
}

TEST_F(AudioSourceTest, ANewClipReplacesTheOldOneAndNoClipPlaysNothing) {
    // No clip has been set yet. Playing then is a quiet no-op, and the final check confirms that
    // it raises no warning either.
    source->Play();
    StepSeconds(0.1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(SilentFrom(0));

    source->SetClip(ConstantClip(2.0, 0.5f));
    source->Play();
    StepSeconds(0.2);
    source->SetClip(ConstantClip(2.0, 0.25f));
    const std::int64_t switchedAt = rendered();
    EXPECT_FALSE(source->isPlaying()) << "setting a clip stops the one playing";
    source->Play();
    StepSeconds(0.2);
    // Starting one period after the switch leaves room for the old clip's 0.5 to clear. From there
    // every frame must be at the new level, which rules out both a remnant and a gap.
    EXPECT_TRUE(LevelBetween(switchedAt + period(), rendered(), 0.25f));
    EXPECT_TRUE(audioWarnings.empty());
}

}  // namespace
