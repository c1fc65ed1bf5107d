#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_error.h"
#include "engine/audio/audio_system.h"
#include "support/audio_sound_files.h"
#include "support/audio_test_support.h"
#include "support/temp_dir.h"

namespace {

using audio_test::ConstantClip;
using audio_test::HeadlessAudio;
using audio_test::HeadlessOptions;
using engine::AudioMode;
using engine::AudioSystem;
using ::testing::HasSubstr;

// OpenAL reads ALSOFT_DRIVERS once, on first use, so tests that choose the driver run in a
// fresh process: the threadsafe death-test style re-executes the test binary. The child
// prints what it saw and the parent matches that line.
void InFreshProcessWithDrivers(const char* drivers, const std::function<std::string()>& body,
                               const std::string& expected) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", drivers, 1);
            const std::string seen = body();
            std::fprintf(stderr, "seen: %s\n", seen.c_str());
            std::exit(seen == expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "seen: " + expected);
}

std::string Flag(const char* name, bool value) {
    return std::string(name) + "=" + (value ? "yes" : "no") + " ";
}

// OpenAL's "null" driver is a device that mixes in real time on OpenAL's own thread, as a
// sound card would.
TEST(AudioRealModeDeathTest, MixesOnOpenAlsThreadAndRenderDoesNothing) {
    InFreshProcessWithDrivers(
        "null",
        [] {
            std::vector<std::string> warnings;
            auto options = HeadlessOptions(&warnings);
            options.mode = AudioMode::Real;
            AudioSystem audio(options);
            auto voice = audio.CreateVoice();
            voice->SetClip(ConstantClip(5.0, 0.5f));
            const bool played = voice->Play();
            audio.Render(0.5);
            bool captureRefused = false;
            try {
                audio.StartCapture("take.wav");
            } catch (const engine::AudioError&) {
                captureRefused = true;
            }
            return Flag("silent", audio.silent()) + Flag("onDemand", audio.rendersOnDemand()) +
                   Flag("played", played) + Flag("playing", voice->IsPlaying()) +
                   Flag("rendered", audio.renderedFrames() > 0 || !audio.captured().empty()) +
                   Flag("captureRefused", captureRefused) + "warnings=" + std::to_string(warnings.size());
        },
        "silent=no onDemand=no played=yes playing=yes rendered=no captureRefused=yes warnings=0");
}

TEST(AudioRealModeDeathTest, TheMixerRestsOnceASecondOfFramesPlaysNothingAndTheNextSoundWakesIt) {
    InFreshProcessWithDrivers(
        "null",
        [] {
            auto options = HeadlessOptions();
            options.mode = AudioMode::Real;
            AudioSystem audio(options);
            auto voice = audio.CreateVoice();
            voice->SetClip(ConstantClip(5.0, 0.5f));
            voice->SetLoop(true);
            voice->Play();
            audio.Render(1.5);
            std::string seen = Flag("restsWhilePlaying", audio.deviceResting());
            voice->Stop();
            audio.Render(0.6);
            seen += Flag("restsAfterHalf", audio.deviceResting());
            audio.Render(0.6);
            seen += Flag("restsAfterASecond", audio.deviceResting());
            const bool played = voice->Play();
            seen +=
                Flag("restsAfterPlay", audio.deviceResting()) + Flag("playing", played && voice->IsPlaying());
            voice->Stop();
            audio.Render(1.1);
            auto oneShot = audio.CreateVoice();
            oneShot->PlayOneShot(ConstantClip(0.5, 0.5f));
            return seen + Flag("restsAfterOneShot", audio.deviceResting());
        },
        "restsWhilePlaying=no restsAfterHalf=no restsAfterASecond=yes restsAfterPlay=no playing=yes "
        "restsAfterOneShot=no ");
}

TEST(AudioFallbackDeathTest, WithoutASoundCardItWarnsOnceAndRunsSilently) {
    InFreshProcessWithDrivers(
        "no-such-driver",
        [] {
            std::vector<std::string> warnings;
            engine::AudioSystemOptions options;
            options.mode = AudioMode::Real;
            options.warn = [&](const std::string& message) { warnings.push_back(message); };
            AudioSystem audio(options);
            auto voice = audio.CreateVoice();
            voice->SetClip(ConstantClip(0.1, 0.5f));
            const bool played = voice->Play();
            audio.Render(0.05);
            const bool midway = voice->IsPlaying();
            audio.Render(0.1);
            // The app keeps working: sounds play and end on the simulated clock.
            const bool saysWhy = warnings.size() == 1 &&
                                 warnings[0].find("no sound device") != std::string::npos &&
                                 warnings[0].find("running silent") != std::string::npos;
            return Flag("silent", audio.silent()) + Flag("onDemand", audio.rendersOnDemand()) +
                   Flag("played", played) + Flag("midway", midway) + Flag("ended", !voice->IsPlaying()) +
                   Flag("saysWhy", saysWhy) + "warnings=" + std::to_string(warnings.size());
        },
        "silent=yes onDemand=yes played=yes midway=yes ended=yes saysWhy=yes warnings=1");
}

TEST_F(HeadlessAudio, AVoiceOutlivingItsSystemIsHarmless) {
    auto voice = audio->CreateVoice();
    voice->SetClip(ConstantClip(1.0, 0.5f));
    voice->Play();
    RenderSeconds(0.1);
    audio.reset();

    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_FALSE(voice->Play());
    EXPECT_FALSE(voice->PlayOneShot(ConstantClip(0.1, 0.5f)));
    voice->SetVolume(0.5f);
    voice->SetLoop(true);
    voice->Stop();
    voice->SetClip(nullptr);
    EXPECT_FLOAT_EQ(voice->volume(), 0.5f);
    voice.reset();
}

TEST_F(HeadlessAudio, DestroyingAPlayingVoiceSilencesIt) {
    auto voice = audio->CreateVoice();
    voice->SetClip(ConstantClip(1.0, 0.5f));
    voice->SetLoop(true);
    voice->Play();
    voice->PlayOneShot(ConstantClip(1.0, 0.25f));
    RenderSeconds(0.1);
    const std::int64_t destroyedAt = rendered();
    voice.reset();
    RenderSeconds(0.1);
    EXPECT_TRUE(SilentBetween(destroyedAt + period(), rendered()));
}

TEST_F(HeadlessAudio, OneBufferPerClipWhileTheClipLives) {
    auto shared = ConstantClip(0.1, 0.5f);
    auto a = audio->CreateVoice();
    auto b = audio->CreateVoice();
    a->SetClip(shared);
    b->SetClip(shared);
    a->Play();
    b->Play();
    b->PlayOneShot(shared);
    EXPECT_EQ(audio->cachedBufferCount(), 1u);

    b->PlayOneShot(ConstantClip(0.1, 0.25f));
    EXPECT_EQ(audio->cachedBufferCount(), 2u);

    // Once nothing holds the clips any more their buffers go.
    RenderSeconds(0.2);
    a->SetClip(nullptr);
    b->SetClip(nullptr);
    shared.reset();
    RenderSeconds(0.01);
    EXPECT_EQ(audio->cachedBufferCount(), 0u);
    EXPECT_EQ(audio->bufferReleases(), 2u);
    EXPECT_EQ(audio->bufferEvictions(), 0u);  // let go with their clips, not for the budget
}

TEST_F(HeadlessAudio, AClipReplacedByANewOneAtTheSameAddressGetsItsOwnBuffer) {
    auto voice = audio->CreateVoice();
    // A freed clip's memory is usually handed to the next clip allocated; the cache must
    // not mistake the newcomer for the clip whose buffer it still holds. No rendering in
    // between, which would prune the stale buffer anyway.
    for (float level : {0.5f, 0.25f, 0.125f}) {
        voice->SetClip(nullptr);
        voice->SetClip(ConstantClip(0.05, level));
        voice->Play();
    }
    RenderSeconds(0.1);
    EXPECT_TRUE(LevelBetween(0, Frames(0.05) - 2, 0.125f));
}

TEST_F(HeadlessAudio, AClipThatFailsToDecodeWarnsNamingTheFileAndOthersPlayOn) {
    test_support::TempDir dir;
    const auto file = dir / "honk.wav";
    audio_test::WriteSoundFile(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100,
                               audio_test::Sine(0.1, 1, 44100));
    auto broken = engine::AudioClip::Open(file, "sounds/honk.wav");
    audio_test::WriteBytes(file, "not a sound any more");

    auto good = audio->CreateVoice();
    good->SetClip(ConstantClip(0.2, 0.25f));
    good->Play();
    auto bad = audio->CreateVoice();
    bad->SetClip(broken);
    EXPECT_FALSE(bad->Play());
    EXPECT_FALSE(good->PlayOneShot(broken));
    RenderSeconds(0.1);

    EXPECT_FALSE(bad->IsPlaying());
    EXPECT_TRUE(good->IsPlaying());
    EXPECT_TRUE(LevelBetween(0, rendered(), 0.25f));
    ASSERT_EQ(warnings.size(), 2u);
    for (const std::string& w : warnings) {
        EXPECT_THAT(w, HasSubstr(file.string()));
        EXPECT_THAT(w, HasSubstr("sounds/honk.wav"));
    }
}

TEST(AudioSystems, SeveralAtOnceKeepTheirOwnSounds) {
    AudioSystem first(HeadlessOptions());
    AudioSystem second(HeadlessOptions());
    auto a = first.CreateVoice();
    auto b = second.CreateVoice();
    a->SetClip(ConstantClip(1.0, 0.5f));
    b->SetClip(ConstantClip(1.0, 0.25f));
    second.SetListenerVolume(0.5f);
    a->Play();
    b->Play();
    first.Render(0.1);
    second.Render(0.1);

    EXPECT_FLOAT_EQ(first.listenerVolume(), 1.0f);
    EXPECT_NEAR(first.captured().at(2000), 0.5f, 1e-4f);
    EXPECT_NEAR(second.captured().at(2000), 0.125f, 1e-4f);
}

// Buffers hold 16-bit stereo: a 0.1 s clip at 48 kHz is 19,200 bytes.
class BudgetedAudio : public HeadlessAudio {
  protected:
    static constexpr std::size_t kClipBytes = 4800 * 4;

    void UseBudget(std::size_t bytes) {
        auto options = audio_test::HeadlessOptions(&warnings);
        options.bufferBudgetBytes = bytes;
        audio = std::make_unique<AudioSystem>(options);
    }
    // Plays `clip` once to its end, so no source holds its buffer any more.
    void PlayThrough(engine::AudioVoice& voice, const std::shared_ptr<engine::AudioClip>& clip) {
        ASSERT_TRUE(voice.PlayOneShot(clip));
        RenderSeconds(0.15);
    }
};

TEST_F(BudgetedAudio, TheLeastRecentlyPlayedBufferGoesFirstAndComesBackWhenPlayedAgain) {
    UseBudget(2 * kClipBytes + kClipBytes / 2);
    auto a = ConstantClip(0.1, 0.5f), b = ConstantClip(0.1, 0.25f), c = ConstantClip(0.1, 0.125f);
    auto voice = audio->CreateVoice();
    PlayThrough(*voice, a);
    PlayThrough(*voice, b);
    PlayThrough(*voice, a);  // a is now more recent than b
    EXPECT_EQ(audio->cachedBufferBytes(), 2 * kClipBytes);
    PlayThrough(*voice, c);
    EXPECT_EQ(audio->cachedBufferCount(), 2u);
    EXPECT_EQ(audio->cachedBufferBytes(), 2 * kClipBytes);
    EXPECT_EQ(audio->bufferEvictions(), 1u);

    // b went; played again it is uploaded anew and heard at its own level.
    const std::int64_t from = rendered();
    PlayThrough(*voice, b);
    EXPECT_EQ(audio->bufferEvictions(), 2u);
    EXPECT_TRUE(LevelBetween(from, from + Frames(0.1) - 2, 0.25f));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(BudgetedAudio, ABufferASourceHoldsIsKeptEvenPastTheBudget) {
    UseBudget(kClipBytes);
    auto held = ConstantClip(0.1, 0.5f);
    auto looping = audio->CreateVoice();
    looping->SetClip(held);
    looping->SetLoop(true);
    ASSERT_TRUE(looping->Play());
    auto other = audio->CreateVoice();
    auto b = ConstantClip(0.1, 0.25f), c = ConstantClip(0.1, 0.125f);
    PlayThrough(*other, b);
    PlayThrough(*other, c);

    EXPECT_TRUE(looping->IsPlaying());
    const std::int64_t from = rendered();
    RenderSeconds(0.05);
    EXPECT_TRUE(LevelBetween(from, rendered(), 0.5f));
    EXPECT_GE(audio->cachedBufferBytes(), kClipBytes);
    EXPECT_EQ(audio->bufferEvictions(), 1u);  // b's, once it had ended
}

TEST_F(HeadlessAudio, AFileClipIsHeldOnlyAs16BitPcmInItsBuffer) {
    test_support::TempDir dir;
    const auto file = dir / "tone.wav";
    const std::vector<float> written = audio_test::Sine(0.2, 2, kRate);
    audio_test::WriteSoundFile(file, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, kRate, written);
    auto clip = engine::AudioClip::Open(file, "sounds/tone.wav");
    auto voice = audio->CreateVoice();
    voice->SetClip(clip);
    ASSERT_TRUE(voice->Play());
    RenderSeconds(0.3);

    EXPECT_FALSE(clip->decoded());
    EXPECT_TRUE(clip->data().empty());
    EXPECT_EQ(clip->frames(), Frames(0.2));
    EXPECT_EQ(audio->cachedBufferBytes(), static_cast<std::size_t>(Frames(0.2)) * 4);
    // What is heard is the file to 16-bit precision.
    const std::int64_t start = 0;  // played before the first period was mixed
    float worst = 0;
    for (std::int64_t f = 0; f + start < capturedFrames() && f < Frames(0.2); ++f) {
        for (int ch = 0; ch < 2; ++ch) {
            worst = std::max(worst, std::fabs(Sample(start + f, ch) - written[f * 2 + ch]));
        }
    }
    EXPECT_LE(worst, 1.0f / 32768);
}

}  // namespace

TEST_F(HeadlessAudio, StopAllSilencesEveryVoiceAndOneShotFromTheNextPeriod) {
    auto a = audio->CreateVoice();
    auto b = audio->CreateVoice();
    a->SetClip(ConstantClip(1.0, 0.5f));
    a->SetLoop(true);
    b->SetClip(ConstantClip(1.0, 0.125f));
    a->Play();
    b->Play();
    b->PlayOneShot(ConstantClip(1.0, 0.25f));
    RenderSeconds(0.1);
    EXPECT_TRUE(audio->AnyPlaying());
    EXPECT_TRUE(LevelBetween(rendered() - period(), rendered(), 0.875f));
    const std::int64_t stoppedAt = rendered();
    audio->StopAll();
    EXPECT_FALSE(audio->AnyPlaying());
    RenderSeconds(0.1);
    EXPECT_TRUE(SilentBetween(stoppedAt, rendered()));
    // The voices stay usable: a new play is heard.
    a->Play();
    RenderSeconds(0.05);
    EXPECT_TRUE(audio->AnyPlaying());
}

TEST_F(HeadlessAudio, SwitchingTheOutputIsRefusedWhenMixingOnDemand) {
    std::string whyNot;
    EXPECT_FALSE(audio->SwitchOutput("", whyNot));
    EXPECT_THAT(whyNot, HasSubstr("headless"));
    EXPECT_TRUE(audio->outputConnected());
}

// With OpenAL's null driver (its device is "No Output") the mixer moves to another device and
// back: what played stops, voices play again on the new device, and a name OpenAL does not know
// is refused, naming it, without losing the current device.
TEST(AudioRealModeDeathTest, SwitchingTheOutputRebuildsVoicesOnTheNewDevice) {
    InFreshProcessWithDrivers(
        "null",
        [] {
            auto options = HeadlessOptions();
            options.mode = AudioMode::Real;
            AudioSystem audio(options);
            auto voice = audio.CreateVoice();
            voice->SetClip(ConstantClip(5.0, 0.5f));
            voice->Play();
            std::string whyNot;
            const bool switched = audio.SwitchOutput("No Output", whyNot);
            const bool stopped = !voice->IsPlaying();
            const bool replayed = voice->Play() && voice->IsPlaying();
            const bool refused = !audio.SwitchOutput("no such device", whyNot);
            return Flag("switched", switched) + Flag("stopped", stopped) + Flag("replayed", replayed) +
                   Flag("refused", refused) +
                   Flag("named", whyNot.find("no such device") != std::string::npos) +
                   Flag("stillPlaying", voice->IsPlaying()) + "output=" + audio.output();
        },
        "switched=yes stopped=yes replayed=yes refused=yes named=yes stillPlaying=yes output=No Output");
}

// A start that opens the device late: the stored output chosen before anything played opens the
// device on it, Stop all and the playing state answer without opening one, and sounds play there.
TEST(AudioRealModeDeathTest, ChoosingTheOutputBeforeTheDeviceOpensOpensItThere) {
    InFreshProcessWithDrivers(
        "null",
        [] {
            auto options = HeadlessOptions();
            options.mode = AudioMode::Real;
            options.openLater = true;
            AudioSystem audio(options);
            audio.StopAll();
            const bool idle = !audio.AnyPlaying() && audio.outputConnected() && !audio.deviceOpen();
            std::string whyNot;
            const bool switched = audio.SwitchOutput("No Output", whyNot);
            const bool open = audio.deviceOpen();
            auto voice = audio.CreateVoice();
            voice->SetClip(ConstantClip(5.0, 0.5f));
            const bool played = voice->Play() && audio.AnyPlaying();
            return Flag("idle", idle) + Flag("switched", switched) + Flag("open", open) +
                   Flag("played", played) + "output=" + audio.output();
        },
        "idle=yes switched=yes open=yes played=yes output=No Output");
}
namespace {

// A start with the device left closed must capture exactly what an open device captures: the
// silence before, the volume set meanwhile, and a sound played once it opens.
TEST(AudioOpenedLater, CapturesWhatAnOpenDeviceCaptures) {
    const auto clip = ConstantClip(0.2, 0.5f);
    auto run = [&clip](bool openLater) {
        engine::AudioSystemOptions options = HeadlessOptions();
        options.openLater = openLater;
        AudioSystem audio(options);
        EXPECT_EQ(audio.deviceOpen(), !openLater);
        EXPECT_TRUE(audio.rendersOnDemand());
        audio.Render(0.05);
        audio.SetListenerVolume(0.5f);
        audio.Render(1.0 / 60);
        EXPECT_EQ(audio.deviceOpen(), !openLater);
        auto voice = audio.CreateVoice();  // needs the device: opens it
        EXPECT_TRUE(audio.deviceOpen());
        voice->SetClip(clip);
        voice->Play();
        audio.Render(0.1);
        return audio.captured();
    };
    const std::vector<float> opened = run(false), later = run(true);
    ASSERT_EQ(later.size(), opened.size());
    EXPECT_EQ(later, opened);
    float loudest = 0;
    for (float sample : later) loudest = std::max(loudest, sample);
    EXPECT_GT(loudest, 0.1f);  // the sound is in it, at the volume set before the device opened
    EXPECT_LT(loudest, 0.4f);
}

}  // namespace
