#include "engine/host/hotkey_input.h"

#include "engine/core/runtime.h"

namespace engine {

HotkeyInput& HotkeyInput::Of(Runtime& runtime) {
    return runtime.Extension<HotkeyInput>();
}

std::vector<HotkeyChord> HotkeyInput::Take() {
    if (global_) {
        for (HotkeyChord& chord : global_->Poll()) queued_.push_back(std::move(chord));
    }
    std::vector<HotkeyChord> taken;
    taken.swap(queued_);
    return taken;
}

void HotkeyInput::SetGlobal(std::unique_ptr<GlobalHotkeys> global, std::string whyNot) {
    global_ = std::move(global);
    whyNoGlobal_ = global_ ? std::string() : std::move(whyNot);
}

}  // namespace engine
