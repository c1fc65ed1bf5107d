/*
 * Routes the mixer either straight to the chosen output or, with the virtual microphone on, into
 * the microphone's sink, whose loopback then feeds the chosen speakers. The presence of mic_
 * decides which of the two routes a change has to move. Start restores the stored settings after
 * clearing leftovers, Update notices lost connections and polls for the chosen output, and
 * RefreshState copies the outcome into the reflected fields after a change.
 */
#include "ui/screens/sound_output.h"

#include <algorithm>

#include "data/voice_settings.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/output_devices.h"
#include "engine/core/frame_schedule.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/host/launch_options.h"
#include "services/pulse/virtual_microphone.h"
#include "ui/framework/dialog_manager.h"

namespace {

// How often a lost output is looked for again, in seconds of real time.
constexpr double kCheckSeconds = 1.0;

engine::AudioSystem& Audio() {
    return engine::Runtime::Current().audio();
}

std::string Quoted(const std::string& name) {
    return name.empty() ? "the default output" : "\u201c" + name + "\u201d";
}

}  // namespace

SoundOutput::~SoundOutput() = default;

// hasAudio is asked first so that Audio() is not reached in a runtime without audio.
bool SoundOutput::mixesInRealTime() const {
    return engine::Runtime::Current().hasAudio() && Audio().mode() == engine::AudioMode::Real;
}

std::vector<std::string> SoundOutput::Outputs() const {
    std::vector<std::string> names = engine::ListOutputDevices().names;
    std::erase_if(names,
                  [](const std::string& name) { return services::VirtualMicrophone::IsOwnDevice(name); });
    return names;
}

// Returns "" when the default is one of the app's own devices, just as when the list names no
// default.
std::string SoundOutput::DefaultOutput() const {
    const std::string name = engine::ListOutputDevices().defaultName;
    return services::VirtualMicrophone::IsOwnDevice(name) ? std::string() : name;
}

void SoundOutput::Start() {
    output = voice_settings::Output();
    voice = voice_settings::Voice();
    std::string whyNot;
    if (auto server = services::PulseConnection::Connect("Honkaroo", whyNot)) {
        // Set before the cleanup, so a failure to remove leftovers is only logged and does not
        // rule the microphone out.
        microphoneAvailable = true;
        try {
            // Has to come before TurnMicrophone below: the sweep then runs while this run has no
            // microphone modules of its own.
            leftoversRemoved = services::VirtualMicrophone::RemoveLeftovers(*server);
            if (leftoversRemoved > 0)
                engine::LogInfo("removed " + std::to_string(leftoversRemoved) +
                                " sound server modules an earlier run left behind");
        } catch (const services::PulseError& e) {
            engine::LogWarning(std::string("cannot clear what an earlier run left on the sound server: ") +
                               e.what());
        }
    } else {
        whyNoMicrophone = whyNot;
    }
    if (mixesInRealTime() && !output.empty()) {
        if (!MixTo(output)) Message(Quoted(output) + " is not there: playing on the default output");
    }
    const bool wanted = voice_settings::Microphone() ||
                        engine::LaunchOptions::Of(engine::Runtime::Current()).options.virtualMic;
    // TurnMicrophone opens a connection of its own; the one used for the cleanup is gone by now.
    if (wanted && microphoneAvailable) TurnMicrophone(true);
    RefreshState();
}

void SoundOutput::OnApplicationQuit() {
    if (mic_) TurnMicrophone(false);
}

void SoundOutput::Choose(const std::string& name) {
    if (name == output) return;
    output = name;
    voice_settings::SetOutput(name);
    fellBack = false;
    // With the microphone on, the mixer stays on the microphone's sink and only the loopback to
    // the speakers is moved. Without it, the mixer itself moves.
    if (mic_) {
        try {
            mic_->SetSpeakers(name);
        } catch (const services::PulseError& e) {
            Message(std::string("Cannot play on ") + Quoted(name) + ": " + e.what());
            fellBack = true;
        }
    } else if (mixesInRealTime() && !MixTo(name)) {
        Message(Quoted(name) + " cannot be opened: playing on the default output");
    }
    RefreshState();
}

bool SoundOutput::SetMicrophone(bool on) {
    // Refused before anything is stored, so the saved switch keeps its value. A failure later,
    // inside TurnMicrophone, leaves the switch saved as on, and the next Start tries again.
    if (on && !microphoneAvailable) {
        Message("No virtual microphone: " + whyNoMicrophone);
        return false;
    }
    voice_settings::SetMicrophone(on);
    return TurnMicrophone(on);
}

void SoundOutput::SetVoice(bool on) {
    voice = on;
    voice_settings::SetVoice(on);
    if (!mic_) return;
    try {
        mic_->SetVoice(on);
    } catch (const services::PulseError& e) {
        Message(std::string("Cannot mix your microphone in: ") + e.what());
        RefreshState();
        // Written after RefreshState, which fills this field from the microphone's own error and
        // would overwrite the exception's text. The next RefreshState replaces it again.
        whyNoVoice = e.what();
        return;
    }
    RefreshState();
}

// Returns true when the microphone ends up in the wanted state, including when it was there
// already. mic_ is set only once everything has been created, so a failed attempt leaves the
// switch off.
bool SoundOutput::TurnMicrophone(bool on) {
    if (on == (mic_ != nullptr)) return true;
    if (!on) {
        // The mixer leaves the microphone's sink before the sink goes away.
        if (mixesInRealTime()) {
            MixTo(fellBack ? std::string() : output);
            Audio().KeepAwake(false);
        }
        try {
            mic_->Remove();
        } catch (const services::PulseError& e) {
            engine::LogWarning(std::string("the virtual microphone was not removed cleanly: ") + e.what());
        }
        // Dropped even when Remove threw: mic_ being null is what the other methods read as "off".
        mic_.reset();
        RefreshState();
        return true;
    }
    std::string whyNot;
    auto server = services::PulseConnection::Connect("Honkaroo microphone", whyNot);
    if (!server) {
        microphoneAvailable = false;
        whyNoMicrophone = whyNot;
        Message("No virtual microphone: " + whyNot);
        RefreshState();
        return false;
    }
    auto mic = std::make_unique<services::VirtualMicrophone>(std::move(server));
    try {
        // A chosen output that is absent does not stop the microphone: it is created on the
        // default speakers, and fellBack makes WatchOutput move the loopback once the output
        // appears.
        const bool speakersThere = output.empty() || engine::ListOutputDevices().Contains(output);
        mic->Create(speakersThere ? output : std::string(), voice);
        fellBack = !speakersThere;
    } catch (const services::PulseError& e) {
        Message(std::string("No virtual microphone: ") + e.what());
        RefreshState();
        return false;
    }
    mic_ = std::move(mic);
    if (mixesInRealTime()) {
        if (!MixTo(services::VirtualMicrophone::kSoundsDescription))
            Message("The sounds cannot reach the virtual microphone: playing on the speakers only");
        // A resting mixer's stream restarts through the microphone's sinks and loopbacks in about
        // 250 ms against 35 ms awake (tools/bench/mic_latency.py): a voice chat waits for no one.
        Audio().KeepAwake(true);
    }
    RefreshState();
    return true;
}

// False means that `name` does not play, even if the default took over: MixTo("X") with X
// unplugged leaves the mixer on the default and returns false, and the caller tells the user. For
// "" there is no second attempt.
bool SoundOutput::MixTo(const std::string& name) {
    std::string whyNot;
    if (Audio().SwitchOutput(name, whyNot)) return true;
    engine::LogWarning("cannot play on " + Quoted(name) + ": " + whyNot);
    if (!name.empty() && !Audio().SwitchOutput("", whyNot))
        engine::LogWarning("cannot play on the default output either: " + whyNot);
    return false;
}

void SoundOutput::Update() {
    if (!mixesInRealTime()) return;
    if (!Audio().outputConnected()) {
        if (mic_) {
            // The microphone's own sink went away under us (removed by hand): start again.
            Message("The virtual microphone was removed: playing on the speakers");
            // The stored switch is left alone, so the next Start tries to turn the microphone on
            // again.
            mic_.reset();
            MixTo(output);
        } else {
            Message(Quoted(output) + " is gone: playing on the default output");
            // Only a named output is worth waiting for; with "" chosen there is nothing to return
            // to.
            fellBack = !output.empty();
            MixTo("");
        }
        RefreshState();
        return;
    }
    // nextCheck_ starts at 0, so the first Update that gets here checks at once. A check at 12.3 s
    // sets the next to 13.3 s, whatever the time scale.
    if (engine::Time::unscaledTime() >= nextCheck_) {
        nextCheck_ = engine::Time::unscaledTime() + kCheckSeconds;
        WatchOutput();
    }
    // A stream on a named device (the chosen output, the microphone's sink) is pinned to it, and
    // OpenAL tells of its loss only when asked: a resting window asks once a check period. On the
    // default output the sound server moves the stream itself.
    if (!output.empty() || mic_) engine::FrameRequest::At(nextCheck_);
}

// While the mixer plays on the default (or the microphone's speakers loopback went away with
// its sink), looks for the chosen output; without a microphone that costs a look at the device
// list only while fallen back.
void SoundOutput::WatchOutput() {
    if (output.empty()) return;
    if (!mic_) {
        // The tests run from cheap to costly: the device list is read only while fallen back, and
        // the mixer is moved only if the output is listed. If the move fails, fellBack stays set
        // and the next check tries again.
        if (fellBack && engine::ListOutputDevices().Contains(output) && MixTo(output)) {
            fellBack = false;
            Message("Playing on " + Quoted(output) + " again");
            RefreshState();
        }
        return;
    }
    try {
        // The mixer is connected to the microphone's sink here, so its connection tells nothing
        // about the speakers; the device list has to be read at each check.
        const bool present = engine::ListOutputDevices().Contains(output);
        if (!fellBack && !present) {
            mic_->SetSpeakers("");
            // Set after SetSpeakers, so that a throw leaves the flag as it was and the next check
            // repeats the move.
            fellBack = true;
            Message(Quoted(output) + " is gone: playing on the default output");
        } else if (fellBack && present) {
            mic_->SetSpeakers(output);
            fellBack = false;
            Message("Playing on " + Quoted(output) + " again");
        }
    } catch (const services::PulseError& e) {
        engine::LogWarning(std::string("cannot move the speakers' loopback: ") + e.what());
    }
    RefreshState();
}

void SoundOutput::Message(const std::string& text) {
    lastMessage = text;
    engine::LogInfo(text);
    // Before the dialogs exist, the text reaches just the log and lastMessage.
    if (DialogManager* dialogs = DialogManager::Instance(); dialogs && dialogs->_txtFloating)
        dialogs->_txtFloating->OnSetup(text);
}

// Derives the reported fields from mic_ and the mixer. Call it after changing either, or the
// reflected state goes stale. whyNoVoice is filled only when voice is wanted, the microphone
// exists and it runs without voice.
void SoundOutput::RefreshState() {
    microphone = mic_ != nullptr;
    microphoneModules = mic_ ? static_cast<int>(mic_->modules().size()) : 0;
    whyNoVoice = mic_ && voice && !mic_->voice() ? mic_->voiceError() : std::string();
    playingOn = mixesInRealTime() ? Audio().output() : "loopback";
}
