/*
 * Runs sound output through a backend that is opened at construction or, with openLater, by the
 * first call that needs it. On a loopback device Render() turns elapsed seconds into whole
 * periods, mixes them and passes them to the capture; a sound card mixes by itself, and Render()
 * then only does upkeep. The listener volume and the play callback are stored here too, so they
 * can be set before the backend exists and are applied once it does.
 */
#include "engine/audio/audio_system.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

#include "engine/audio/al_source.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_error.h"

namespace engine {
namespace {

AudioWarningSink OrStderr(AudioWarningSink sink) {
    if (sink) return sink;
    return [](const std::string& message) { std::cerr << "audio warning: " << message << '\n'; };
}

}  // namespace

AudioSystem::AudioSystem(AudioSystemOptions options) : options_(std::move(options)) {
    // Filled in before the device is opened, because a failed open already warns through it.
    options_.warn = OrStderr(std::move(options_.warn));
    // RenderPeriods() divides by the period, so it is at least one frame. The buffer holds two
    // floats a frame: 512 frames take 1024.
    options_.periodFrames = std::max(options_.periodFrames, 1);
    period_.resize(static_cast<std::size_t>(options_.periodFrames) * 2);
    if (!options_.openLater) OpenDevice();
}

// Const because a query such as silent() may be what opens the device. When no real device opens,
// a loopback takes its place while options_.mode still says Real, so later code must ask the
// device, not the mode, whether it mixes on demand.
void AudioSystem::OpenDevice() const {
    if (backend_) return;
    std::unique_ptr<AlDevice> device;
    if (options_.mode == AudioMode::Real) {
        std::string whyNot;
        device = AlDevice::OpenDefault(whyNot);
        if (!device) {
            Warn("no sound device (" + whyNot + "): running silent");
            silent_ = true;
        }
    }
    if (!device) device = AlDevice::OpenLoopback(kSampleRate);
    MakeBackend(std::move(device));
    // A volume set while the device was closed.
    if (listenerVolume_ != 1.0f) alListenerf(AL_GAIN, listenerVolume_);
}

void AudioSystem::MakeBackend(std::unique_ptr<AlDevice> device) const {
    backend_ = std::make_shared<AudioBackend>(std::move(device), options_.maxOneShots,
                                              options_.bufferBudgetBytes, options_.warn);
    backend_->onPlay = onPlay_;
}

// Kept here as well as in the backend, so MakeBackend() can hand it over if the device opens
// later.
void AudioSystem::SetOnPlay(std::function<void()> onPlay) {
    onPlay_ = std::move(onPlay);
    if (backend_) backend_->onPlay = onPlay_;
}

// Even a plain query that goes through here, such as cachedBufferCount(), opens the device if it
// is still closed.
AudioBackend& AudioSystem::Backend() const {
    OpenDevice();
    return *backend_;
}

bool AudioSystem::silent() const {
    // Whether a real device is missing is known only after trying to open it; loopback mode can
    // answer false at once.
    if (options_.mode == AudioMode::Real) OpenDevice();
    return silent_;
}

AudioSystem::~AudioSystem() {
    // Closing the capture can throw, and an exception leaving a destructor would end the program.
    try {
        StopCapture();
    } catch (const AudioError& e) {
        Warn(e.what());
    }
}

bool AudioSystem::rendersOnDemand() const {
    // Loopback mode is certain to get a loopback device, so it need not be opened to answer. Real
    // mode must open it, as it may have fallen back.
    if (!backend_ && options_.mode == AudioMode::Loopback) return true;
    return Backend().device().loopback();
}

void AudioSystem::Warn(const std::string& message) const {
    options_.warn(message);
}

void AudioSystem::Render(double seconds) {
    if (!backend_) {
        // Nothing can play before the device is open: a loopback mixes silence.
        if (options_.mode == AudioMode::Loopback && seconds > 0) RenderPeriods(seconds, nullptr);
        return;
    }
    AlDevice& device = backend_->device();
    // This upkeep runs on every call once the device is open, even for zero seconds.
    backend_->oneShots().Reap();
    backend_->buffers().PruneExpired();
    if (!device.loopback()) {
        if (seconds > 0) backend_->RestWhenQuiet(seconds);
        return;
    }
    // Written this way round to turn away NaN too, which would otherwise stay in pendingFrames_
    // for good.
    if (!(seconds > 0)) return;
    RenderPeriods(seconds, &device);
}

std::optional<double> AudioSystem::SecondsUntilDue() const {
    if (!backend_) return std::nullopt;
    return backend_->SecondsUntilDue();
}

// Mixes whole periods only and carries the rest over. If the rate were 48000 and the period 512,
// 1/60 s would add 800 frames: one period is mixed and 288 wait. The next 1/60 s makes 1088, so
// two periods are mixed and 64 wait. A null device stands for silence.
void AudioSystem::RenderPeriods(double seconds, AlDevice* device) {
    pendingFrames_ += seconds * kSampleRate;
    // The small slack keeps a clock that advances by exact fractions (1/60 s) from losing a
    // frame to rounding in the running sum.
    const auto periods = static_cast<std::int64_t>((pendingFrames_ + 1e-6) / options_.periodFrames);
    if (!device) std::fill(period_.begin(), period_.end(), 0.0f);
    for (std::int64_t i = 0; i < periods; ++i) {
        if (device) device->Render(period_.data(), options_.periodFrames);
        WriteCapture(period_.data(), options_.periodFrames);
    }
    // The slack can leave this a hair below zero, which the next call evens out.
    pendingFrames_ -= static_cast<double>(periods * options_.periodFrames);
    renderedFrames_ += periods * options_.periodFrames;
}

void AudioSystem::WriteCapture(const float* frames, int count) {
    const std::size_t samples = static_cast<std::size_t>(count) * 2;
    if (options_.captureToMemory) captured_.insert(captured_.end(), frames, frames + samples);
    if (!capture_) return;
    try {
        capture_->Write({frames, samples});
    } catch (const AudioError& e) {
        // A full disk must not take the frame loop down; keep what was written.
        Warn(std::string(e.what()) + "; capture stopped");
        // Taking the writer out empties capture_, so later periods skip the file while capture to
        // memory goes on. A second error from Close() is dropped, since the failure has been
        // reported.
        std::unique_ptr<WavWriter> failed = std::move(capture_);
        try {
            failed->Close();
        } catch (const AudioError&) {
        }
    }
}

void AudioSystem::StartCapture(const std::filesystem::path& wav) {
    // Checked before StopCapture(), so a refused call leaves a running capture alone.
    if (!rendersOnDemand()) {
        throw AudioError("cannot capture to '" + wav.string() +
                         "': the sound card mixes in real time; capture needs loopback mode");
    }
    StopCapture();
    capture_ = std::make_unique<WavWriter>(wav, 2, kSampleRate, options_.captureFormat);
}

void AudioSystem::StopCapture() {
    if (!capture_) return;
    // Moved out first so that capture_ is empty even if Close() throws, and a second call does
    // nothing.
    std::unique_ptr<WavWriter> writer = std::move(capture_);
    writer->Close();
}

void AudioSystem::SetListenerVolume(float volume) {
    // std::clamp would let NaN through, as its comparisons are all false, so NaN is turned into
    // silence first.
    listenerVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (!backend_) return;  // applied when the device opens
    backend_->device();
    alListenerf(AL_GAIN, listenerVolume_);
}

std::unique_ptr<AudioVoice> AudioSystem::CreateVoice() {
    // Opens the device if needed, since an OpenAL source can only be created in a context.
    Backend().device();
    const ALuint source = CreateFlatSource();
    const std::uint64_t id = backend_->AddVoice(source);
    return std::unique_ptr<AudioVoice>(new AudioVoice(backend_, source, id));
}

bool AudioSystem::outputConnected() const {
    // A device not opened yet counts as connected, because no output has been lost.
    return !backend_ || backend_->device().connected();
}

bool AudioSystem::SwitchOutput(const std::string& output, std::string& whyNot) {
    if (options_.mode != AudioMode::Real) {
        whyNot = "headless runs mix on demand and have no output to switch";
        return false;
    }
    // The new output is opened before the current one is touched, so on failure sound carries on
    // as before and whyNot holds the reason.
    std::unique_ptr<AlDevice> next = AlDevice::OpenOutput(output, whyNot);
    if (!next) return false;
    if (backend_) {
        backend_->Replace(std::move(next));
        backend_->device();
    } else {
        // Not open yet (a start that opens the device late): open it on the chosen output
        // straight away rather than on the default first.
        MakeBackend(std::move(next));
    }
    // Listener gain belongs to an OpenAL context, so it is set again after the switch. A working
    // output also ends the silent state of an earlier failed open.
    alListenerf(AL_GAIN, listenerVolume_);
    silent_ = false;
    output_ = output;
    return true;
}

void AudioSystem::KeepAwake(bool on) {
    backend_->device();
    backend_->KeepAwake(on);
}

void AudioSystem::StopAll() {
    if (backend_) backend_->StopAll();
}

bool AudioSystem::AnyPlaying() const {
    return backend_ && backend_->AnyPlaying();
}

std::size_t AudioSystem::cachedBufferCount() const {
    return Backend().buffers().size();
}

int AudioSystem::deviceFrequency() const {
    return Backend().device().frequency();
}

int AudioSystem::devicePeriodFrames() const {
    // A loopback mixes in the periods Render() asks for, while a sound card has its own. Backend()
    // has opened the device by the time backend_ is used directly.
    return Backend().device().loopback() ? options_.periodFrames : backend_->device().periodFrames();
}

std::optional<double> AudioSystem::deviceLatencyMs() const {
    return Backend().device().latencyMs();
}

bool AudioSystem::deviceResting() const {
    return Backend().device().paused();
}

std::size_t AudioSystem::cachedBufferBytes() const {
    return Backend().buffers().bytes();
}

std::uint64_t AudioSystem::bufferEvictions() const {
    return Backend().buffers().evictions();
}

std::uint64_t AudioSystem::bufferReleases() const {
    return Backend().buffers().releases();
}

std::size_t AudioSystem::oneShotSourceCount() const {
    return Backend().oneShots().sourceCount();
}

}  // namespace engine
