/*
 * Opens OpenAL Soft devices by two routes and pairs each with a context. OpenLoopback throws when
 * it fails, while OpenOutput returns null with a reason; both close the device if it gets no
 * context, so an AlDevice always starts with both handles and its destructor can release them
 * without checks. The render function pointer doubles as the mark of a loopback device, and
 * pausing, latency and disconnection checks branch on it. Optional extensions are queried at each
 * use, with a no-op or a fallback value where they are absent.
 */
#include "engine/audio/al_device.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <utility>

#include "engine/audio/audio_error.h"
#include "engine/audio/openal_config.h"
#include "engine/audio/output_devices.h"

namespace engine {
namespace {

// Reading an ALC error also clears it, so this has to be the first ALC call after the failure. A
// null device gives the error of a failed open.
std::string AlcErrorText(ALCdevice* device) {
    const ALCenum err = alcGetError(device);
    const ALCchar* text = alcGetString(device, err);
    return text != nullptr ? text : "error " + std::to_string(err);
}

ALCcontext* CreateContextOrThrow(ALCdevice* device, const ALCint* attributes, const std::string& name) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr) {
        // The reason is taken before the close, after which the handle can no longer be queried.
        const std::string reason = AlcErrorText(device);
        alcCloseDevice(device);
        throw AudioError("cannot create an OpenAL context on " + name + ": " + reason);
    }
    return context;
}

}  // namespace

AlDevice::AlDevice(ALCdevice* device, ALCcontext* context, RenderFn render, std::string name)
    : device_(device), context_(context), render_(render), name_(std::move(name)) {
    // alDistanceModel acts on the current context, so the new one must be current first. It stays
    // current after construction.
    MakeCurrent();
    // Sounds are not positional here: nothing fades with distance.
    alDistanceModel(AL_NONE);
}

std::unique_ptr<AlDevice> AlDevice::OpenLoopback(int rate) {
    const std::string name = "the OpenAL loopback device";
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        throw AudioError("cannot open " + name + ": OpenAL lacks ALC_SOFT_loopback");
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // All three pointers are checked before a device is opened, so this failure has nothing to
    // release.
    if (openLoopback == nullptr || isFormatSupported == nullptr || render == nullptr) {
        throw AudioError("cannot open " + name + ": its entry points are missing");
    }

    ALCdevice* device = openLoopback(nullptr);
    if (device == nullptr) throw AudioError("cannot open " + name + ": " + AlcErrorText(nullptr));
    if (isFormatSupported(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        alcCloseDevice(device);
        throw AudioError("cannot open " + name + ": stereo float at " + std::to_string(rate) +
                         " Hz is not supported");
    }
    // Key and value pairs ended by a single 0, without which OpenAL would read past the array.
    // Channels, sample type and rate repeat the format just checked, and Render() relies on them
    // for the layout of its float output.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT, ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE,
                                 // The limiter looks ahead, which would delay and reshape the
                                 // output we compare against the clips.
                                 ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    ALCcontext* context = CreateContextOrThrow(device, attributes, name);
    return std::unique_ptr<AlDevice>(new AlDevice(device, context, render, name));
}

std::unique_ptr<AlDevice> AlDevice::OpenOutput(const std::string& deviceName, std::string& whyNot) {
    // Must precede the device listing and the open below: the configuration is read once, on first
    // use, and settings prepared later would have no effect.
    PrepareLowLatencyConfig();
    // OpenAL Soft looks names up in the device list it probed last; probing again finds an
    // output that appeared since (a sink made a moment ago).
    if (!deviceName.empty()) ListOutputDevices();
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    FinishLowLatencyConfig();  // read by now: OpenAL reads its configuration on first use
    if (device == nullptr) {
        // OpenAL reports no reason of its own here (its error reads "Out of Memory" whatever
        // happened): say what is known.
        whyNot = deviceName.empty()
                     ? "OpenAL could open no output device: no sound server or sound card answered"
                     : "OpenAL could not open the output device '" + deviceName + "'";
        return nullptr;
    }
    // Asks the device itself, because deviceName is empty for the default output.
    const ALCchar* opened = alcGetString(device, ALC_DEVICE_SPECIFIER);
    const std::string name = "sound device '" + std::string(opened != nullptr ? opened : "?") + "'";
    // No attributes are requested, so the rate and period are settled by OpenAL and its
    // configuration; frequency() and periodFrames() read them back.
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr) {
        whyNot = "cannot create an OpenAL context on " + name + ": " + AlcErrorText(device);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<AlDevice>(new AlDevice(device, context, nullptr, name));
}

int AlDevice::frequency() const {
    ALCint rate = 0;
    alcGetIntegerv(device_, ALC_FREQUENCY, 1, &rate);
    return rate;
}

int AlDevice::periodFrames() const {
    ALCint refresh = 0;
    alcGetIntegerv(device_, ALC_REFRESH, 1, &refresh);
    // ALC_REFRESH counts mixing periods per second: 48000 Hz at 100 gives 480 frames. The division
    // truncates, so 44100 at 86 gives 512. A refresh of 0, also left by a failed query, yields 0
    // for "unknown" instead of dividing by it.
    return refresh > 0 ? frequency() / refresh : 0;
}

std::optional<double> AlDevice::latencyMs() const {
    if (loopback() || alcIsExtensionPresent(device_, "ALC_SOFT_device_clock") != ALC_TRUE)
        return std::nullopt;
    auto getInteger64 =
        reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device_, "alcGetInteger64vSOFT"));
    if (getInteger64 == nullptr) return std::nullopt;
    ALCint64SOFT nanoseconds = 0;
    getInteger64(device_, ALC_DEVICE_LATENCY_SOFT, 1, &nanoseconds);
    // Nanoseconds to milliseconds: 21300000 becomes 21.3.
    return static_cast<double>(nanoseconds) / 1e6;
}

AlDevice::~AlDevice() {
    // A context has to be released before it is destroyed. If another AlDevice's context is
    // current, it is left alone. The context then goes before the device it belongs to.
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void AlDevice::MakeCurrent() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

bool AlDevice::connected() const {
    if (render_ != nullptr || alcIsExtensionPresent(device_, "ALC_EXT_disconnect") != ALC_TRUE) return true;
    // Starts as true so that a query which writes nothing does not report a working device as
    // lost.
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
    return connected != ALC_FALSE;
}

void AlDevice::Pause() {
    if (paused_ || loopback() || alcIsExtensionPresent(device_, "ALC_SOFT_pause_device") != ALC_TRUE) return;
    auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_, "alcDevicePauseSOFT"));
    if (pause == nullptr) return;
    pause(device_);
    // Set only after a real pause. Without the extension paused() stays false, and
    // AudioBackend::RestWhenQuiet keeps asking while it is quiet.
    paused_ = true;
}

void AlDevice::Resume() {
    // Makes Resume() cheap enough for AudioBackend::Wake() to call it without checking the state
    // first.
    if (!paused_) return;
    auto resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
    if (resume != nullptr) resume(device_);
    paused_ = false;
}

void AlDevice::Render(float* out, int frames) const {
    // `out` needs room for two floats per frame: 480 frames write 960. On a sound card nothing is
    // written and `out` keeps its contents.
    if (render_ != nullptr) render_(device_, out, frames);
}

}  // namespace engine
