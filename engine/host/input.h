#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Runtime;

// A key of the keyboard, valued as SDL's key codes, so every key SDL knows is a Key; the
// names below are the ones the engine and the app ask about by name. Escape is the back key.
enum class Key : std::int32_t {
    Escape = 27,
    Return = 13,
    Space = 32,
    Backspace = 8,
    Tab = 9,
    Up = 0x40000052,
    Down = 0x40000051,
    Left = 0x40000050,
    Right = 0x4000004F,
    LeftCtrl = 0x400000E0,
    LeftShift = 0x400000E1,
    LeftAlt = 0x400000E2,
    LeftGui = 0x400000E3,
    RightCtrl = 0x400000E4,
    RightShift = 0x400000E5,
    RightAlt = 0x400000E6,
    F11 = 0x40000044,
    KeypadEnter = 0x40000058,
    KeypadPlus = 0x40000057,
    KeypadMinus = 0x40000056,
};

// SDL's key names, in any case ("Escape", "q", "F11", "Left Ctrl"; an underscore may stand
// for a space, "Left_Ctrl", so a name fits in one word of a script); nothing for an unknown
// name.
std::optional<Key> KeyFromName(const std::string& name);
// SDL's name of the key ("Escape", "Q", "Left Ctrl").
std::string KeyName(Key key);
// A character key: 'a' to 'z' as lower case, digits and punctuation as themselves.
constexpr Key CharKey(char c) {
    return static_cast<Key>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// "ctrl+shift+Tab": the modifier keys (ctrl, shift, alt, super; any case) and the key. Throws
// std::invalid_argument naming what it does not know.
struct KeyChord {
    std::vector<Key> modifiers;
    Key key = Key::Escape;
};
KeyChord ParseKeyChord(const std::string& text);

// A pointer (mouse or touch) event in screen pixels, origin at the top left.
struct PointerEvent {
    enum class Type { Down, Move, Up, Wheel };
    Type type = Type::Move;
    Vector2 position;
    Vector2 wheel;  // scroll amount for Wheel events (y > 0: away from the user)
};

// Input of one runtime. Events are queued as they arrive (from the window or the driver) and
// take effect at the start of the next frame: a key pressed between two frames reads as
// "down" during exactly that next frame.
class InputState {
  public:
    explicit InputState(Runtime& runtime);

    static InputState& Of(Runtime& runtime);

    void QueueKey(Key key, bool down);
    void QueuePointer(PointerEvent event);
    // Text typed (what a keyboard layout makes of the keys), for text fields.
    void QueueText(const std::string& text);
    // Files dropped onto the window at once, as full paths.
    void QueueDrop(std::vector<std::string> paths);

    // Applies the queued events once per frame (the first call in a frame does the work).
    void BeginFrame();

    bool GetKey(Key key) const { return held_.contains(Code(key)); }
    bool GetKeyDown(Key key) const { return pressed_.contains(Code(key)); }
    bool GetKeyUp(Key key) const { return released_.contains(Code(key)); }
    // Either Ctrl, Shift or Alt key held.
    bool ctrl() const { return GetKey(Key::LeftCtrl) || GetKey(Key::RightCtrl); }
    bool shift() const { return GetKey(Key::LeftShift) || GetKey(Key::RightShift); }
    bool alt() const { return GetKey(Key::LeftAlt) || GetKey(Key::RightAlt); }
    // The text typed this frame.
    const std::string& text() const { return frameText_; }
    // The drops since the last frame, one list of paths each.
    const std::vector<std::vector<std::string>>& drops() const { return frameDrops_; }

    Vector2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerDown() const { return pointerPressed_; }
    bool pointerUp() const { return pointerReleased_; }
    // The pointer events of the current frame, in the order they happened.
    const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }

  private:
    static std::int32_t Code(Key key) { return static_cast<std::int32_t>(key); }

    Runtime& runtime_;
    long long appliedFrame_ = -1;
    std::vector<std::pair<Key, bool>> queuedKeys_;
    std::vector<PointerEvent> queuedPointer_;
    std::vector<PointerEvent> frameEvents_;
    std::unordered_set<std::int32_t> held_;
    std::unordered_set<std::int32_t> pressed_;
    std::unordered_set<std::int32_t> released_;
    std::string queuedText_;
    std::string frameText_;
    std::vector<std::vector<std::string>> queuedDrops_;
    std::vector<std::vector<std::string>> frameDrops_;
    Vector2 pointer_;
    bool pointerHeld_ = false;
    bool pointerPressed_ = false;
    bool pointerReleased_ = false;
};

// The current runtime's input, in the shape the app expects.
struct Input {
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool ctrl();
    static bool shift();
    static bool alt();
    // Screen pixels, origin top left.
    static Vector2 pointerPosition();
    // Button 0 is the pointer (mouse or touch); other buttons never read as pressed.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The text typed this frame, and the drops since the last frame.
    static const std::string& TypedText();
    static const std::vector<std::vector<std::string>>& Drops();
};

}  // namespace engine
