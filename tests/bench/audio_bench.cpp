/*
 * Google Benchmark times three things here: opening a clip, decoding it, and getting from Play to
 * the first audible sample. All of them use one generated Ogg file, which is built on the first
 * call of Ogg() and removed with its directory when the static fixture is destroyed. The latency
 * benchmark renders in loopback mode into memory, one period at a time, so it can count periods as
 * well as time.
 */
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_voice.h"

namespace {

// A 3 s 44.1 kHz Ogg Vorbis file of a sine sweep, written once per run in a private
// temporary directory.
class OggFixture {
  public:
    OggFixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "honkaroo-audio-bench-XXXXXX").string();
        // The trailing X characters are replaced in place, so the string must be writable and
        // afterwards holds the real directory name.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        file_ = dir_ / "sweep.ogg";

        constexpr int kRate = 44100, kChannels = 2;
        constexpr double kSeconds = 3.0;
        // 3.0 * 44100 gives 132300 frames, and with two channels 264600 floats.
        const auto frames = static_cast<std::size_t>(kSeconds * kRate);
        std::vector<float> samples(frames * kChannels);
        double phase = 0;
        for (std::size_t f = 0; f < frames; ++f) {
            const double hz = 200 + 1800 * static_cast<double>(f) / frames;
            // Adding up the phase step by step keeps the wave continuous while the frequency
            // climbs from 200 Hz towards 2000 Hz.
            phase += 2 * 3.141592653589793 * hz / kRate;
            samples[f * 2] = samples[f * 2 + 1] = 0.5f * static_cast<float>(std::sin(phase));
        }
        SF_INFO info{};
        info.channels = kChannels;
        info.samplerate = kRate;
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        SNDFILE* out = sf_open(file_.c_str(), SFM_WRITE, &info);
        if (out == nullptr)
            throw std::runtime_error(std::string("cannot write bench fixture: ") + sf_strerror(nullptr));
        // This call counts frames, not single samples; passing the vector's size would read past
        // its end.
        sf_writef_float(out, samples.data(), static_cast<sf_count_t>(frames));
        sf_close(out);
    }
    ~OggFixture() {
        // With an error code, a failed removal is reported there and not thrown out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path dir_;
    std::filesystem::path file_;
};

const OggFixture& Ogg() {
    static const OggFixture fixture;
    return fixture;
}

// Opening reads the header; decoding reads all 3 s of samples.
void BM_DecodeOgg3s(benchmark::State& state) {
    // Fetched before the loop, so writing the fixture is not part of the measured time.
    const auto& file = Ogg().file();
    std::int64_t frames = 0;
    for (auto _ : state) {
        auto clip = engine::AudioClip::Open(file, "bench/sweep.ogg");
        clip->EnsureDecoded();
        frames = clip->frames();
        benchmark::DoNotOptimize(clip->data().data());
    }
    // One item is one frame, so the item rate reads as frames decoded per second.
    state.SetItemsProcessed(state.iterations() * frames);
    state.counters["audio_seconds"] = static_cast<double>(frames) / 44100;
}
BENCHMARK(BM_DecodeOgg3s)->Unit(benchmark::kMillisecond);

void BM_OpenOggHeaderOnly(benchmark::State& state) {
    const auto& file = Ogg().file();
    for (auto _ : state) benchmark::DoNotOptimize(engine::AudioClip::Open(file, "bench/sweep.ogg"));
}
BENCHMARK(BM_OpenOggHeaderOnly)->Unit(benchmark::kMicrosecond);

bool AnySound(const std::vector<float>& samples) {
    for (float s : samples) {
        // The threshold lies at about -120 dB of full scale, so tiny residues count as silence.
        if (std::fabs(s) > 1e-6f) return true;
    }
    return false;
}

// Play, then render one period at a time until a captured sample is non-zero. Reports the
// periods that took (1 means heard in the first period rendered after Play). With
// range(0) == 1 each iteration plays a fresh clip, so the time includes decoding and the
// buffer upload of the 3 s Ogg file.
void BM_PlayToFirstSound(benchmark::State& state) {
    const bool fresh = state.range(0) == 1;
    engine::AudioSystemOptions options;
    options.mode = engine::AudioMode::Loopback;
    options.captureToMemory = true;
    engine::AudioSystem audio(options);
    // Render takes seconds: a period of 441 frames at 44100 Hz would be 0.01.
    const double period = static_cast<double>(audio.periodFrames()) / audio.sampleRate();
    auto voice = audio.CreateVoice();
    auto cached = engine::AudioClip::Open(Ogg().file(), "bench/sweep.ogg");

    std::int64_t periodsTotal = 0, worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        voice->Stop();
        // The stopped voice gets one untimed period and the capture is then emptied, so that sound
        // left from the previous iteration is not taken for the new one.
        audio.Render(period);
        audio.ClearCaptured();
        auto clip = fresh ? engine::AudioClip::Open(Ogg().file(), "bench/sweep.ogg") : cached;
        voice->SetClip(clip);
        state.ResumeTiming();

        voice->Play();
        std::int64_t periods = 0;
        do {
            audio.Render(period);
            // If nothing is ever heard, the wait ends at 1000 periods, and that 1000 enters both
            // the average and the worst case.
            ++periods;
        } while (!AnySound(audio.captured()) && periods < 1000);
        periodsTotal += periods;
        worst = std::max(worst, periods);
    }
    // The total is divided by the number of iterations: 30 periods over 10 iterations show as 3.
    // The worst case below is reported as it stands.
    state.counters["periods_to_sound"] =
        benchmark::Counter(static_cast<double>(periodsTotal), benchmark::Counter::kAvgIterations);
    state.counters["worst_periods"] = static_cast<double>(worst);
    state.counters["period_frames"] = audio.periodFrames();
}
BENCHMARK(BM_PlayToFirstSound)->ArgName("fresh_clip")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
