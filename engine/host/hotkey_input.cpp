/*
 * Merges chords queued by the window or the driver with the global grabber's presses, and drops
 * the grabber once it reports a failure.
 */
#include "engine/host/hotkey_input.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

HotkeyInput& HotkeyInput::Of(Runtime& runtime) {
    return runtime.Extension<HotkeyInput>();
}

std::vector<HotkeyChord> HotkeyInput::Take(bool typing) {
    std::vector<HotkeyChord> taken;
    if (!typing) taken.swap(queued_);
    // Cleared while typing too, so chords dropped now do not turn up later.
    queued_.clear();
    if (global_) {
        // Polled even when the result is dropped, for the same reason.
        std::vector<HotkeyChord> global = global_->Poll();
        if (!(typing && windowHasKeyboard_)) {
            for (HotkeyChord& chord : global) taken.push_back(std::move(chord));
        }
        if (std::string why = global_->Failure(); !why.empty()) {
            LogInfo("hotkeys work only while the window has focus: " + why);
            global_.reset();
            whyNoGlobal_ = std::move(why);
        }
    }
    return taken;
}

void HotkeyInput::SetGlobal(std::unique_ptr<GlobalHotkeys> global, std::string whyNot) {
    global_ = std::move(global);
    whyNoGlobal_ = global_ ? std::string() : std::move(whyNot);
}

}  // namespace engine
