/*
 * Collects input as it arrives and releases it to the app one frame at a time. The Queue methods
 * only store events; BeginFrame, hooked to the Input phase, replays them in order into the held,
 * pressed and released state and moves text, drops and pointer events into that frame's own
 * copies. The static Input functions then read this state from the current runtime's InputState.
 * The key-name functions at the top serve chords written as text.
 */
#include "engine/host/input.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/runtime.h"

namespace engine {

std::optional<Key> KeyFromName(const std::string& name) {
    // SDL's names contain spaces, so "Left_Ctrl" lets a name be written as one word.
    std::string spaced = name;
    std::replace(spaced.begin(), spaced.end(), '_', ' ');
    const SDL_Keycode code = SDL_GetKeyFromName(spaced.c_str());
    if (code == SDLK_UNKNOWN) return std::nullopt;
    return static_cast<Key>(code);
}

std::string KeyName(Key key) {
    return SDL_GetKeyName(static_cast<SDL_Keycode>(key));
}

KeyChord ParseKeyChord(const std::string& text) {
    KeyChord chord;
    std::size_t start = 0;
    // The last part is the key itself, so "ctrl++" is Ctrl and the plus key.
    while (true) {
        const std::size_t plus = text.find('+', start);
        // A plus at the very end belongs to the key. In "ctrl++" the first pass takes "ctrl" and
        // moves start to 5; the plus found there is the last character, so the loop ends and the
        // name is "+".
        if (plus == std::string::npos || plus + 1 >= text.size()) break;
        std::string part = text.substr(start, plus - start);
        std::transform(part.begin(), part.end(), part.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (part == "ctrl" || part == "control") {
            chord.modifiers.push_back(Key::LeftCtrl);
        } else if (part == "shift") {
            chord.modifiers.push_back(Key::LeftShift);
        } else if (part == "alt") {
            chord.modifiers.push_back(Key::LeftAlt);
        } else if (part == "super" || part == "meta" || part == "gui") {
            chord.modifiers.push_back(Key::LeftGui);
        } else {
            throw std::invalid_argument("unknown modifier '" + part + "' (ctrl, shift, alt, super)");
        }
        start = plus + 1;
    }
    const std::string name = text.substr(start);
    const auto key = KeyFromName(name);
    if (!key)
        throw std::invalid_argument("unknown key '" + name +
                                    "' (an SDL key name: Escape, q, F11, Left_Ctrl, ...)");
    chord.key = *key;
    return chord;
}

InputState::InputState(Runtime& runtime) : runtime_(runtime) {
    // The hook captures this, so the object must stay at its address while the runtime can call
    // the hook.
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

void InputState::QueueText(const std::string& text) {
    queuedText_ += text;
}

void InputState::QueueDrop(std::vector<std::string> paths) {
    // Each call stays a group of its own, so files dropped together can be told from a second drop
    // in the same frame.
    if (!paths.empty()) queuedDrops_.push_back(std::move(paths));
}

void InputState::BeginFrame() {
    const long long frame = runtime_.time().frameCount;
    // A second call in the same frame must do nothing, or it would wipe the presses and text the
    // first one delivered.
    if (frame == appliedFrame_) return;
    appliedFrame_ = frame;

    pressed_.clear();
    released_.clear();
    for (auto [key, down] : queuedKeys_) {
        const std::int32_t code = Code(key);
        // Judged event by event, so a key that goes down and up within one frame lands in both
        // pressed_ and released_ though it ends up not held. A repeated down for a held key adds
        // no new press.
        const bool wasHeld = held_.contains(code);
        if (down && !wasHeld) pressed_.insert(code);
        if (!down && wasHeld) released_.insert(code);
        if (down) {
            held_.insert(code);
        } else {
            held_.erase(code);
        }
    }
    queuedKeys_.clear();
    frameText_ = std::move(queuedText_);
    // A moved-from string or vector has no guaranteed content, so each queue is cleared
    // explicitly.
    queuedText_.clear();
    frameDrops_ = std::move(queuedDrops_);
    queuedDrops_.clear();

    // Only the edges are reset; pointerHeld_ carries over until an Up event arrives.
    pointerPressed_ = pointerReleased_ = false;
    frameEvents_ = std::move(queuedPointer_);
    queuedPointer_.clear();
    for (const PointerEvent& e : frameEvents_) {
        // A wheel event leaves the last known pointer position alone.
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
bool Input::ctrl() {
    return Current().ctrl();
}
bool Input::shift() {
    return Current().shift();
}
bool Input::alt() {
    return Current().alt();
}
Vector2 Input::pointerPosition() {
    return Current().pointerPosition();
}
bool Input::GetMouseButton(int button) {
    // The pointer counts as button 0, so other button numbers are false without asking the
    // runtime.
    return button == 0 && Current().pointerHeld();
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && Current().pointerDown();
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && Current().pointerUp();
}
const std::string& Input::TypedText() {
    return Current().text();
}
const std::vector<std::vector<std::string>>& Input::Drops() {
    return Current().drops();
}

}  // namespace engine
