#include "services/pulse/virtual_microphone.h"

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <iterator>

namespace services {
namespace {

std::string CommandOf(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// The state letter of /proc/PID/stat ('R', 'S', 'Z', ...), or 0 when there is no such process.
char StateOf(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto end = stat.rfind(')');  // the command in parentheses may hold spaces
    return end == std::string::npos || end + 2 >= stat.size() ? 0 : stat[end + 2];
}

// A tagged module belongs to a live run when its process exists, has not died unreaped (a
// killed run whose parent has not waited for it is a zombie), and is still this program (a pid
// reused by something else after a crash does not keep leftovers alive).
bool RunsStill(int pid) {
    if (kill(pid, 0) != 0 && errno != EPERM) return false;
    const char state = StateOf(pid);
    if (state == 0 || state == 'Z' || state == 'X') return false;
    return CommandOf(pid) == CommandOf(static_cast<int>(getpid()));
}

}  // namespace

int VirtualMicrophone::OwnerOf(const std::string& argument) {
    const std::string tag = std::string(kOwnerProperty) + "=";
    const auto at = argument.find(tag);
    if (at == std::string::npos) return 0;
    int pid = 0;
    std::size_t digits = 0;
    for (std::size_t i = at + tag.size();
         i < argument.size() && digits < 9 && std::isdigit(static_cast<unsigned char>(argument[i]));
         ++i, ++digits)
        pid = pid * 10 + (argument[i] - '0');
    return digits > 0 ? pid : 0;
}

bool VirtualMicrophone::IsOwnDevice(const std::string& description) {
    return description.rfind(kSoundsDescription, 0) == 0 || description.rfind(kMicrophoneDescription, 0) == 0;
}

int VirtualMicrophone::RemoveLeftovers(PulseConnection& server) {
    int removed = 0;
    // Loopbacks first, then what they connect, so nothing moves onto another device meanwhile.
    for (const bool loopbacks : {true, false}) {
        for (const PulseConnection::Module& module : server.Modules()) {
            const int owner = OwnerOf(module.argument);
            if (owner == 0 || RunsStill(owner) || (module.name == "module-loopback") != loopbacks) continue;
            server.UnloadModule(module.index);
            ++removed;
        }
    }
    return removed;
}

VirtualMicrophone::VirtualMicrophone(std::unique_ptr<PulseConnection> server)
    : server_(std::move(server)), pid_(static_cast<int>(getpid())) {
    const std::string suffix = "_" + std::to_string(pid_);
    soundsSink_ = "honkaroo_sounds" + suffix;
    mixSink_ = "honkaroo_mix" + suffix;
    micSource_ = "honkaroo_microphone" + suffix;
}

VirtualMicrophone::~VirtualMicrophone() {
    try {
        Remove();
    } catch (const PulseError&) {
        // The server went away: it took the modules with it.
    }
}

std::string VirtualMicrophone::Tag(const std::string& description) const {
    std::string tag = std::string(kOwnerProperty) + "=" + std::to_string(pid_);
    if (!description.empty()) tag = "device.description=\"" + description + "\" " + tag;
    return "'" + tag + "'";
}

// OpenAL lists sinks by description; the server's modules want the sink's name.
std::string VirtualMicrophone::SinkNameOf(const std::string& description) {
    if (description.empty()) return server_->Server().sink;
    for (const PulseConnection::Device& sink : server_->Sinks()) {
        if (sink.description == description || sink.name == description) return sink.name;
    }
    throw PulseError("the sound server has no output named '" + description + "'");
}

std::uint32_t VirtualMicrophone::Loopback(const std::string& source, const std::string& sink,
                                          const std::string& what) {
    const std::string tag = std::string(kOwnerProperty) + "=" + std::to_string(pid_);
    return server_->LoadModule(
        "module-loopback",
        "source=" + source + " sink=" + sink + " latency_msec=" + std::to_string(kLoopbackLatencyMs) +
            " source_dont_move=true sink_dont_move=true sink_input_properties='media.name=\"" + what + "\" " +
            tag + "' source_output_properties='media.name=\"" + what + "\" " + tag + "'");
}

void VirtualMicrophone::Create(const std::string& speakers, bool voice) {
    if (active()) return;
    try {
        speakersSink_ = SinkNameOf(speakers);
        sounds_ = server_->LoadModule(
            "module-null-sink", "sink_name=" + soundsSink_ + " sink_properties=" + Tag(kSoundsDescription));
        mix_ = server_->LoadModule("module-null-sink",
                                   "sink_name=" + mixSink_ + " sink_properties=" + Tag(kMixDescription));
        microphone_ = server_->LoadModule("module-remap-source",
                                          "master=" + mixSink_ + ".monitor source_name=" + micSource_ +
                                              " source_properties=" + Tag(kMicrophoneDescription));
        toMix_ = Loopback(soundsSink_ + ".monitor", mixSink_, "Honkaroo sounds to the microphone");
        toSpeakers_ = Loopback(soundsSink_ + ".monitor", speakersSink_, "Honkaroo sounds to the speakers");
    } catch (const PulseError&) {
        Remove();
        throw;
    }
    voiceError_.clear();
    if (voice) {
        try {
            SetVoice(true);
        } catch (const PulseError& e) {
            voiceError_ = e.what();
        }
    }
}

void VirtualMicrophone::SetSpeakers(const std::string& speakers) {
    if (!active()) return;
    const std::string speakersSink = SinkNameOf(speakers);
    Unload(toSpeakers_);
    speakersSink_ = speakersSink;
    toSpeakers_ = Loopback(soundsSink_ + ".monitor", speakersSink_, "Honkaroo sounds to the speakers");
}

void VirtualMicrophone::SetVoice(bool on) {
    if (!active() || on == voice()) return;
    if (!on) {
        Unload(voiceLoop_);
        return;
    }
    const std::string source = server_->Server().source;
    // A default source made here (or a monitor of it) would feed the microphone back into itself.
    if (source.empty() || source.rfind("honkaroo_", 0) == 0)
        throw PulseError("the default microphone is Honkaroo's own; choose another one to mix in");
    // The speakers' monitor would put every sound into the microphone a second time.
    if (source == speakersSink_ + ".monitor")
        throw PulseError(
            "the default microphone is the speakers' monitor; choose a real microphone to mix in");
    voiceLoop_ = Loopback(source, mixSink_, "Your microphone into Honkaroo Microphone");
}

void VirtualMicrophone::Unload(std::uint32_t& index) {
    if (index == kNone) return;
    const std::uint32_t was = index;
    index = kNone;
    server_->UnloadModule(was);
}

void VirtualMicrophone::Remove() {
    // The loopbacks go before the devices they connect; every index is cleared even if one
    // unload fails, and the first failure is reported after the rest have gone.
    std::string firstError;
    for (std::uint32_t* index : {&voiceLoop_, &toSpeakers_, &toMix_, &microphone_, &mix_, &sounds_}) {
        try {
            Unload(*index);
        } catch (const PulseError& e) {
            if (firstError.empty()) firstError = e.what();
        }
    }
    if (!firstError.empty()) throw PulseError(firstError);
}

std::vector<std::uint32_t> VirtualMicrophone::modules() const {
    std::vector<std::uint32_t> made;
    for (std::uint32_t index : {sounds_, mix_, microphone_, toMix_, toSpeakers_, voiceLoop_}) {
        if (index != kNone) made.push_back(index);
    }
    return made;
}

}  // namespace services
