#include "engine/host/input.h"

#include <array>

#include "engine/core/runtime.h"

namespace engine {

namespace {
constexpr std::array<const char*, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "Escape", "Return", "Space", "Backspace", "Tab", "Up", "Down", "Left", "Right"};
}  // namespace

std::optional<Key> KeyFromName(const std::string& name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    }
    return std::nullopt;
}

const char* KeyName(Key key) {
    return kKeyNames.at(static_cast<std::size_t>(key));
}

InputState::InputState(Runtime& runtime) : runtime_(runtime) {
    runtime.AddFrameHook(FramePhase::Input, [this] { BeginFrame(); });
}

InputState& InputState::Of(Runtime& runtime) {
    return runtime.Extension<InputState>();
}

void InputState::QueueKey(Key key, bool down) {
    queuedKeys_.emplace_back(key, down);
}

void InputState::QueuePointer(PointerEvent event) {
    queuedPointer_.push_back(event);
}

void InputState::BeginFrame() {
    const long long frame = runtime_.time().frameCount;
    if (frame == appliedFrame_) return;
    appliedFrame_ = frame;

    for (std::size_t i = 0; i < kKeys; ++i) pressed_[i] = released_[i] = false;
    for (auto [key, down] : queuedKeys_) {
        const std::size_t i = Index(key);
        if (down && !held_[i]) pressed_[i] = true;
        if (!down && held_[i]) released_[i] = true;
        held_[i] = down;
    }
    queuedKeys_.clear();

    pointerPressed_ = pointerReleased_ = false;
    frameEvents_ = std::move(queuedPointer_);
    queuedPointer_.clear();
    for (const PointerEvent& e : frameEvents_) {
        if (e.type != PointerEvent::Type::Wheel) pointer_ = e.position;
        if (e.type == PointerEvent::Type::Down) {
            pointerPressed_ = true;
            pointerHeld_ = true;
        } else if (e.type == PointerEvent::Type::Up) {
            pointerReleased_ = true;
            pointerHeld_ = false;
        }
    }
}

namespace {
InputState& Current() {
    return InputState::Of(Runtime::Current());
}
}  // namespace

bool Input::GetKey(Key key) {
    return Current().GetKey(key);
}
bool Input::GetKeyDown(Key key) {
    return Current().GetKeyDown(key);
}
bool Input::GetKeyUp(Key key) {
    return Current().GetKeyUp(key);
}
Vector2 Input::pointerPosition() {
    return Current().pointerPosition();
}
bool Input::GetMouseButton(int button) {
    return button == 0 && Current().pointerHeld();
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && Current().pointerDown();
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && Current().pointerUp();
}

}  // namespace engine
