/*
 * Plays clips, mostly of constant level, through AudioSystem voices, renders simulated time and
 * checks the captured samples by frame range. A constant clip turns start, end, mixing and volume
 * into plain level changes: levels add when sounds overlap and scale with the volumes. Rendering
 * moves in whole periods, so several checks around Play and Stop allow one period of slack, and
 * checks near a clip's end skip a few frames. Order matters: a call on a voice is heard in the
 * frames rendered after it.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_voice.h"
#include "support/audio_test_support.h"

namespace {

using audio_test::ConstantClip;
using audio_test::HeadlessAudio;

// One clip and the level it should be heard at: sample * voice volume * listener volume, so 0.5 *
// 0.5 * 0.5 = 0.125 when both are halved. Volumes above 1 count as 1; unclamped, 3 and 7 would
// turn 0.5 into 10.5. The mono cases repeat one value in left and right.
struct LevelCase {
    const char* name;
    int channels;
    int clipRate;
    float left, right;  // clip sample values
    float voiceVolume;
    float listenerVolume;
    float expectLeft, expectRight;
};
std::ostream& operator<<(std::ostream& out, const LevelCase& c) {
    return out << c.name;
}

class PlaybackLevel : public HeadlessAudio, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(PlaybackLevel, MatchesClipTimesVolumes) {
    const LevelCase& c = GetParam();
    auto voice = audio->CreateVoice();
    voice->SetClip(ConstantClip(0.5, c.channels, c.left, c.right, c.clipRate));
    voice->SetVolume(c.voiceVolume);
    audio->SetListenerVolume(c.listenerVolume);
    ASSERT_TRUE(voice->Play());
    // 0.1 s longer than the clip, which leaves a tail to check for silence.
    RenderSeconds(0.6);

    // The whole clip plays at the expected level, and nothing after it. The resampler
    // smears the last few frames of a clip at another rate.
    const std::int64_t end = Frames(0.5);
    const int edge = c.clipRate == kRate ? 2 : 16;
    EXPECT_TRUE(LevelBetween(0, end - edge, c.expectLeft, c.expectRight));
    EXPECT_TRUE(SilentBetween(end + edge, rendered()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackLevel,
    ::testing::Values(LevelCase{"mono", 1, 48000, 0.5f, 0.5f, 1, 1, 0.5f, 0.5f},
                      LevelCase{"stereo", 2, 48000, 0.5f, 0.5f, 1, 1, 0.5f, 0.5f},
                      LevelCase{"stereo_channels_stay_apart", 2, 48000, 0.5f, -0.25f, 1, 1, 0.5f, -0.25f},
                      LevelCase{"mono_resampled", 1, 44100, 0.5f, 0.5f, 1, 1, 0.5f, 0.5f},
                      LevelCase{"stereo_resampled", 2, 22050, 0.5f, -0.25f, 1, 1, 0.5f, -0.25f},
                      LevelCase{"half_volume", 1, 48000, 0.5f, 0.5f, 0.5f, 1, 0.25f, 0.25f},
                      LevelCase{"half_volume_stereo", 2, 48000, 0.5f, 0.5f, 0.5f, 1, 0.25f, 0.25f},
                      LevelCase{"listener_half", 1, 48000, 0.5f, 0.5f, 1, 0.5f, 0.25f, 0.25f},
                      LevelCase{"both_half", 2, 48000, 0.5f, 0.5f, 0.5f, 0.5f, 0.125f, 0.125f},
                      LevelCase{"listener_muted", 1, 48000, 0.5f, 0.5f, 1, 0, 0, 0},
                      LevelCase{"voice_muted", 2, 48000, 0.5f, 0.5f, 0, 1, 0, 0},
                      LevelCase{"volume_clamped_to_one", 1, 48000, 0.5f, 0.5f, 3, 7, 0.5f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Play is called after rendering some simulated time that is not a whole number of
// periods; the sound must start within one period of that moment.
class PlaybackStart : public HeadlessAudio, public ::testing::WithParamInterface<double> {};

TEST_P(PlaybackStart, BeginsWithinOnePeriodOfPlay) {
    const double before = GetParam();
    auto voice = audio->CreateVoice();
    voice->SetClip(ConstantClip(0.2, 0.5f));
    RenderSeconds(before);
    // The moment asked for, which can lie past the last rendered period. With 256-frame periods,
    // 0.0123 s is frame 590 but 512 frames are rendered, so the sound may start 78 frames early;
    // that is why the difference below is taken as an absolute value.
    const std::int64_t playedAt = Frames(before);
    voice->Play();
    RenderSeconds(0.1);

    const std::int64_t first = FirstSoundFrom(0);
    ASSERT_GE(first, 0) << "nothing was heard";
    EXPECT_LE(std::abs(first - playedAt), period())
        << "played at frame " << playedAt << ", heard at " << first;
    EXPECT_TRUE(LevelBetween(first, rendered(), 0.5f));
}

INSTANTIATE_TEST_SUITE_P(Offsets, PlaybackStart, ::testing::Values(0.0, 0.001, 0.0123, 0.1, 7 / 60.0, 1.0));

TEST_F(HeadlessAudio, StopSilencesWithinOnePeriod) {
    auto voice = audio->CreateVoice();
    voice->SetClip(ConstantClip(2.0, 0.5f));
    voice->Play();
    RenderSeconds(0.3);
    ASSERT_TRUE(voice->IsPlaying());

    voice->Stop();
    const std::int64_t stoppedAt = Frames(0.3);
    RenderSeconds(0.2);
    EXPECT_FALSE(voice->IsPlaying());
    // A period of the old sound may still come out, so silence is required one period later; the
    // next check makes sure that the sound lasted until about the stop.
    EXPECT_TRUE(SilentBetween(stoppedAt + period(), rendered()));
    EXPECT_GE(LastSoundBefore(rendered()), stoppedAt - period()) << "stopped too early";
}

TEST_F(HeadlessAudio, PlayRestartsFromTheBeginning) {
    // 0.05 s loud, then quiet: a restart is heard as the loud part again.
    std::vector<float> samples(static_cast<std::size_t>(Frames(0.5)), 0.1f);
    std::fill_n(samples.begin(), Frames(0.05), 0.8f);
    auto voice = audio->CreateVoice();
    voice->SetClip(engine::AudioClip::FromSamples(std::move(samples), 1, kRate, "marker"));
    voice->Play();
    RenderFrames(Frames(0.2));
    // Proves the clip is in its quiet part, so 0.8 after the second Play has to come from a
    // restart; a resumed clip would stay at 0.1.
    ASSERT_TRUE(LevelBetween(Frames(0.1), rendered(), 0.1f));

    const std::int64_t restartAt = rendered();
    voice->Play();
    RenderFrames(Frames(0.2));
    EXPECT_TRUE(LevelBetween(restartAt, restartAt + Frames(0.05) - 2, 0.8f));
    EXPECT_TRUE(LevelBetween(restartAt + Frames(0.05) + 2, rendered(), 0.1f));
}

TEST_F(HeadlessAudio, WithoutLoopAClipPlaysOnceAndEnds) {
    auto voice = audio->CreateVoice();
    voice->SetClip(ConstantClip(0.1, 0.5f));
    voice->Play();
    RenderSeconds(0.35);
    EXPECT_FALSE(voice->IsPlaying());
    // The clip is 4800 frames long; 2 frames on each side of its end are left unchecked.
    EXPECT_TRUE(LevelBetween(0, Frames(0.1) - 2, 0.5f));
    EXPECT_TRUE(SilentBetween(Frames(0.1) + 2, rendered()));
}

TEST_F(HeadlessAudio, LoopRepeatsWithoutGaps) {
    auto voice = audio->CreateVoice();
    voice->SetClip(ConstantClip(0.1, 0.5f));
    voice->SetLoop(true);
    voice->Play();
    // Three and a half passes, so a gap at any of the three seams would show up as a dip below
    // 0.5.
    RenderSeconds(0.35);
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_TRUE(LevelBetween(0, rendered(), 0.5f));
}

TEST_F(HeadlessAudio, LoopSwitchedOnWhilePlayingKeepsGoing) {
    auto voice = audio->CreateVoice();
    voice->SetClip(ConstantClip(0.1, 0.5f));
    voice->Play();
    RenderSeconds(0.05);
    // Half of the first pass is done, so the flag has to act on a sound already playing, not just
    // on the next Play.
    voice->SetLoop(true);
    RenderSeconds(0.3);
    EXPECT_TRUE(voice->loop());
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_TRUE(LevelBetween(0, rendered(), 0.5f));
}

TEST_F(HeadlessAudio, LoopSwitchedOffWhilePlayingFinishesTheCurrentPass) {
    auto voice = audio->CreateVoice();
    voice->SetClip(ConstantClip(0.1, 0.5f));
    voice->SetLoop(true);
    voice->Play();
    RenderSeconds(0.15);  // halfway through the second pass
    voice->SetLoop(false);
    RenderSeconds(0.2);

    EXPECT_FALSE(voice->IsPlaying());
    // Looping ends with the pass in progress: switched off at 0.15 s, the clip sounds until 0.2 s,
    // frame 9600.
    EXPECT_TRUE(LevelBetween(0, Frames(0.2) - 2, 0.5f));
    EXPECT_TRUE(SilentBetween(Frames(0.2) + 2, rendered()));
}

TEST_F(HeadlessAudio, SetClipStopsTheOldClip) {
    auto voice = audio->CreateVoice();
    voice->SetClip(ConstantClip(1.0, 0.5f));
    voice->Play();
    RenderSeconds(0.1);
    const std::int64_t switchedAt = rendered();
    voice->SetClip(ConstantClip(1.0, 0.25f));
    RenderSeconds(0.1);
    // The new clip waits for its own Play, so its 0.25 must not be heard yet either.
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_TRUE(SilentBetween(switchedAt + period(), rendered()));

    voice->Play();
    const std::int64_t playedAt = rendered();
    RenderSeconds(0.1);
    EXPECT_TRUE(LevelBetween(playedAt, rendered(), 0.25f));
}

TEST_F(HeadlessAudio, PlayWithoutAClipDoesNothing) {
    auto voice = audio->CreateVoice();
    EXPECT_FALSE(voice->Play());
    EXPECT_FALSE(voice->PlayOneShot(nullptr));
    RenderSeconds(0.1);
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_TRUE(SilentBetween(0, rendered()));
}

TEST_F(HeadlessAudio, VoicesMix) {
    auto a = audio->CreateVoice();
    auto b = audio->CreateVoice();
    a->SetClip(ConstantClip(0.2, 0.25f));
    b->SetClip(ConstantClip(0.1, 2, 0.5f, -0.5f));
    a->Play();
    b->Play();
    RenderSeconds(0.3);
    // Mono 0.25 goes to both sides: 0.25 + 0.5 on the left, 0.25 - 0.5 on the right.
    EXPECT_TRUE(LevelBetween(0, Frames(0.1) - 2, 0.75f, -0.25f));
    EXPECT_TRUE(LevelBetween(Frames(0.1) + 2, Frames(0.2) - 2, 0.25f));
}

// The voice's clip is 0.25 and the one-shot 0.5, so expectMixed is voiceVolume * (0.25 + 0.5 *
// scale): 0.5 * (0.25 + 0.25) = 0.25 when both are halved.
struct OneShotCase {
    const char* name;
    float voiceVolume;
    float scale;
    float expectVoice;  // voice alone
    float expectMixed;  // voice plus one-shot
};
std::ostream& operator<<(std::ostream& out, const OneShotCase& c) {
    return out << c.name;
}

class OneShotMix : public HeadlessAudio, public ::testing::WithParamInterface<OneShotCase> {};

TEST_P(OneShotMix, AddsToTheVoiceWithoutInterruptingIt) {
    const OneShotCase& c = GetParam();
    auto voice = audio->CreateVoice();
    voice->SetClip(ConstantClip(1.0, 0.25f));
    voice->SetLoop(true);
    voice->SetVolume(c.voiceVolume);
    voice->Play();
    RenderSeconds(0.1);

    const std::int64_t shotAt = rendered();
    ASSERT_TRUE(voice->PlayOneShot(ConstantClip(0.1, 0.5f), c.scale));
    RenderSeconds(0.3);

    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_TRUE(LevelBetween(0, shotAt, c.expectVoice));
    EXPECT_TRUE(LevelBetween(shotAt, shotAt + Frames(0.1) - 2, c.expectMixed));
    EXPECT_TRUE(LevelBetween(shotAt + Frames(0.1) + 2, rendered(), c.expectVoice));
}

INSTANTIATE_TEST_SUITE_P(Cases, OneShotMix,
                         ::testing::Values(OneShotCase{"full", 1, 1, 0.25f, 0.75f},
                                           OneShotCase{"scaled", 1, 0.5f, 0.25f, 0.5f},
                                           OneShotCase{"voice_volume_applies", 0.5f, 1, 0.125f, 0.375f},
                                           OneShotCase{"both", 0.5f, 0.5f, 0.125f, 0.25f},
                                           OneShotCase{"silent_scale", 1, 0, 0.25f, 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessAudio, OneShotsPlayOnAnIdleVoiceAndOverlapEachOther) {
    auto voice = audio->CreateVoice();
    auto shot = ConstantClip(0.1, 0.25f);
    voice->PlayOneShot(shot);
    RenderFrames(Frames(0.05));
    const std::int64_t second = rendered();
    voice->PlayOneShot(shot);
    RenderSeconds(0.2);
    EXPECT_FALSE(voice->IsPlaying());
    // The shots run from 0 to 0.1 s and from 0.05 to 0.15 s, so the level goes 0.25, 0.5, 0.25 and
    // then silent. One clip object serves both.
    EXPECT_TRUE(LevelBetween(0, second, 0.25f));
    EXPECT_TRUE(LevelBetween(second, Frames(0.1) - 2, 0.5f));
    EXPECT_TRUE(LevelBetween(Frames(0.1) + 2, second + Frames(0.1) - 2, 0.25f));
    EXPECT_TRUE(SilentBetween(second + Frames(0.1) + 2, rendered()));
}

TEST_F(HeadlessAudio, StopAlsoSilencesOneShots) {
    auto voice = audio->CreateVoice();
    voice->SetClip(ConstantClip(1.0, 0.25f));
    voice->Play();
    // Both clips last far beyond the stop, so the silence has to come from Stop.
    voice->PlayOneShot(ConstantClip(1.0, 0.25f));
    RenderSeconds(0.1);
    voice->Stop();
    const std::int64_t stoppedAt = rendered();
    RenderSeconds(0.1);
    EXPECT_TRUE(SilentBetween(stoppedAt + period(), rendered()));
}

TEST_F(HeadlessAudio, VolumeChangeReachesPlayingOneShots) {
    auto voice = audio->CreateVoice();
    voice->PlayOneShot(ConstantClip(1.0, 0.5f));
    RenderSeconds(0.1);
    // The one-shot started at full volume, so reaching 0.25 shows that the voice volume is applied
    // while it plays and not just at its start.
    voice->SetVolume(0.5f);
    const std::int64_t changedAt = rendered();
    RenderSeconds(0.1);
    // OpenAL ramps gain changes; the new level holds from the next period on.
    EXPECT_TRUE(LevelBetween(changedAt + period(), rendered(), 0.25f));
}

TEST_F(HeadlessAudio, FinishedOneShotSourcesAreReused) {
    auto voice = audio->CreateVoice();
    auto shot = ConstantClip(0.01, 0.5f);
    for (int i = 0; i < 50; ++i) {
        voice->PlayOneShot(shot);
        // Twice the clip's length, so each shot has ended before the next begins and one source
        // can serve all 50.
        RenderSeconds(0.02);
    }
    EXPECT_EQ(audio->oneShotSourceCount(), 1u);
}

TEST(OneShotLimit, TheOldestOneShotIsCutWhenAllSourcesAreBusy) {
    auto options = audio_test::HeadlessOptions();
    options.maxOneShots = 3;
    engine::AudioSystem audio(options);
    auto voice = audio.CreateVoice();
    // Four overlapping one-shots of different levels: the first is cut off by the fourth.
    for (float level : {0.1f, 0.2f, 0.4f}) voice->PlayOneShot(ConstantClip(1.0, level));
    audio.Render(0.1);
    const std::int64_t fourthAt = audio.renderedFrames();
    // With three sources busy, one has to give way. The levels are such that the sum tells which:
    // 0.2 + 0.4 + 0.05 = 0.65 if the oldest goes, 0.55 or 0.35 if another does, and 0.7 if the new
    // shot is dropped.
    voice->PlayOneShot(ConstantClip(1.0, 0.05f));
    audio.Render(0.1);

    EXPECT_EQ(audio.oneShotSourceCount(), 3u);
    const auto& captured = audio.captured();
    // Samples a little before and well after the switch stay clear of the change itself; the
    // factor 2 picks the left channel.
    EXPECT_NEAR(captured.at(static_cast<std::size_t>(fourthAt - 10) * 2), 0.7f, 1e-3f);
    EXPECT_NEAR(captured.at(static_cast<std::size_t>(fourthAt + 1000) * 2), 0.65f, 1e-3f);
}

}  // namespace
