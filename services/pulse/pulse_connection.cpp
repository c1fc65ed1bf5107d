/*
 * Wraps PulseAudio's asynchronous client API in calls that block. Connect drives a new main loop
 * until the context is ready and hands both to the object. Each request then passes libpulse a
 * callback and a pointer to a reply on its own stack, and Wait turns the loop until the operation
 * stops running. Callbacks run inside those turns, on the calling thread, so the replies need no
 * lock, but one connection must not be used from two threads at once. Connect reports failure
 * through a null result, the requests through PulseError.
 */
#include "services/pulse/pulse_connection.h"

#include <pulse/pulseaudio.h>

#include <chrono>

namespace services {
namespace {

// Connecting and each operation compute their own deadline from this, so a series of requests does
// not share one allowance.
constexpr auto kTimeout = std::chrono::seconds(5);

// One server answer: a list filled by a callback, or a status.
template <typename Item>
struct ListReply {
    std::vector<Item> items;
};

struct IndexReply {
    // Starts as the value libpulse uses for failure, so an answer that never arrived reads as a
    // refusal.
    std::uint32_t index = PA_INVALID_INDEX;
};

struct SuccessReply {
    bool success = false;
};

}  // namespace

std::unique_ptr<PulseConnection> PulseConnection::Connect(const std::string& clientName,
                                                          std::string& whyNot) {
    pa_mainloop* loop = pa_mainloop_new();
    if (loop == nullptr) {
        whyNot = "no sound server: cannot create a PulseAudio main loop";
        return nullptr;
    }
    // The context works through the loop's API table, so the loop has to outlive it; this sets the
    // release order here and in the destructor.
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), clientName.c_str());
    if (context == nullptr) {
        pa_mainloop_free(loop);
        whyNot = "no sound server: cannot create a PulseAudio context";
        return nullptr;
    }
    // Usable only once the context exists. The reason is already a string when the context is
    // released, so callers can build it from the context's error.
    auto fail = [&](const std::string& reason) -> std::unique_ptr<PulseConnection> {
        whyNot = "no sound server (PulseAudio or PipeWire): " + reason;
        pa_context_disconnect(context);
        pa_context_unref(context);
        pa_mainloop_free(loop);
        return nullptr;
    };
    // This only starts the connection; the state advances while the loop below turns.
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return fail(pa_strerror(pa_context_errno(context)));
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context);
        if (state == PA_CONTEXT_READY) break;
        // Failed and terminated are the states that are not good here; connecting, authorizing and
        // setting the name are.
        if (!PA_CONTEXT_IS_GOOD(state)) return fail(pa_strerror(pa_context_errno(context)));
        if (std::chrono::steady_clock::now() > deadline) return fail("the server did not answer");
        pa_mainloop_iterate(loop, 1, nullptr);
    }
    // The constructor is private, so make_unique cannot reach it. From here the destructor owns
    // both pointers.
    return std::unique_ptr<PulseConnection>(new PulseConnection(loop, context));
}

PulseConnection::~PulseConnection() {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    pa_mainloop_free(loop_);
}

// The context keeps just its latest error, so read it before making another request.
std::string PulseConnection::LastError() const {
    return pa_strerror(pa_context_errno(context_));
}

// Takes over the caller's reference to the operation and drops it on both ways out. A null
// operation means that the request could not even be sent.
void PulseConnection::Wait(pa_operation* operation, const std::string& what) {
    if (operation == nullptr) throw PulseError("the sound server refused to " + what + ": " + LastError());
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) ||
            std::chrono::steady_clock::now() > deadline) {
            // Without the cancel, a late answer could call back into a reply whose stack frame is
            // gone after the throw.
            pa_operation_cancel(operation);
            pa_operation_unref(operation);
            throw PulseError("the sound server did not " + what + " (" + LastError() + ")");
        }
        pa_mainloop_iterate(loop_, 1, nullptr);
    }
    // Leaving the running state does not prove success, which is why LoadModule and UnloadModule
    // check their replies as well.
    pa_operation_unref(operation);
}

std::vector<PulseConnection::Module> PulseConnection::Modules() {
    ListReply<Module> reply;
    // Captures nothing, so that it converts to a C function pointer; the reply travels through
    // data instead.
    auto onModule = [](pa_context*, const pa_module_info* info, int eol, void* data) {
        // Called once per module with eol 0, then once more with eol nonzero and no entry:
        // positive at the end of the list, negative on an error.
        if (eol != 0 || info == nullptr) return;
        // The strings are copied because info is valid only during the callback.
        static_cast<ListReply<Module>*>(data)->items.push_back(
            Module{info->index, info->name ? info->name : "", info->argument ? info->argument : ""});
    };
    Wait(pa_context_get_module_info_list(context_, onModule, &reply), "list its modules");
    return reply.items;
}

std::vector<PulseConnection::Device> PulseConnection::Sinks() {
    ListReply<Device> reply;
    auto onSink = [](pa_context*, const pa_sink_info* info, int eol, void* data) {
        if (eol != 0 || info == nullptr) return;
        static_cast<ListReply<Device>*>(data)->items.push_back(
            Device{info->name ? info->name : "", info->description ? info->description : ""});
    };
    Wait(pa_context_get_sink_info_list(context_, onSink, &reply), "list its sinks");
    return reply.items;
}

std::vector<PulseConnection::Device> PulseConnection::Sources() {
    ListReply<Device> reply;
    // The server lists the monitor of each sink here too, beside real inputs.
    auto onSource = [](pa_context*, const pa_source_info* info, int eol, void* data) {
        if (eol != 0 || info == nullptr) return;
        static_cast<ListReply<Device>*>(data)->items.push_back(
            Device{info->name ? info->name : "", info->description ? info->description : ""});
    };
    Wait(pa_context_get_source_info_list(context_, onSource, &reply), "list its sources");
    return reply.items;
}

PulseConnection::Defaults PulseConnection::Server() {
    Defaults defaults;
    auto onServer = [](pa_context*, const pa_server_info* info, void* data) {
        // A single answer, so there is no eol. Null info means the query failed and leaves both
        // names empty.
        if (info == nullptr) return;
        auto* out = static_cast<Defaults*>(data);
        out->sink = info->default_sink_name ? info->default_sink_name : "";
        out->source = info->default_source_name ? info->default_source_name : "";
    };
    Wait(pa_context_get_server_info(context_, onServer, &defaults), "describe itself");
    return defaults;
}

std::uint32_t PulseConnection::LoadModule(const std::string& name, const std::string& argument) {
    IndexReply reply;
    auto onLoaded = [](pa_context*, std::uint32_t index, void* data) {
        static_cast<IndexReply*>(data)->index = index;
    };
    Wait(pa_context_load_module(context_, name.c_str(), argument.c_str(), onLoaded, &reply), "load " + name);
    // A refusal still completes the operation, so Wait returns normally and only the index tells.
    if (reply.index == PA_INVALID_INDEX)
        throw PulseError("the sound server refused to load " + name + " (" + argument + "): " + LastError());
    return reply.index;
}

void PulseConnection::UnloadModule(std::uint32_t index) {
    SuccessReply reply;
    auto onDone = [](pa_context*, int success, void* data) {
        static_cast<SuccessReply*>(data)->success = success != 0;
    };
    Wait(pa_context_unload_module(context_, index, onDone, &reply), "unload module " + std::to_string(index));
    // A module that is already gone gives PA_ERR_NOENTITY, which counts as done, so unloading the
    // same index twice does not throw for that reason.
    if (!reply.success && pa_context_errno(context_) != PA_ERR_NOENTITY)
        throw PulseError("the sound server refused to unload module " + std::to_string(index) + ": " +
                         LastError());
}

}  // namespace services
