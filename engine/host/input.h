#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Runtime;

// Keys the app can ask about. Escape is the back key.
enum class Key {
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Up,
    Down,
    Left,
    Right,
    F,
    Control,  // either Ctrl key
    Count,
};

// "Escape", "Return", ... (the driver's key names); nothing for an unknown name.
std::optional<Key> KeyFromName(const std::string& name);
const char* KeyName(Key key);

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
    // Text the user typed (UTF-8), apart from the keys above.
    void QueueText(const std::string& text);
    // Files dropped onto the window at once, as full paths.
    void QueueDrop(std::vector<std::string> paths);

    // Applies the queued events once per frame (the first call in a frame does the work).
    void BeginFrame();

    bool GetKey(Key key) const { return held_[Index(key)]; }
    bool GetKeyDown(Key key) const { return pressed_[Index(key)]; }
    bool GetKeyUp(Key key) const { return released_[Index(key)]; }

    Vector2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerDown() const { return pointerPressed_; }
    bool pointerUp() const { return pointerReleased_; }
    // The pointer events of the current frame, in the order they happened.
    const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }
    // The text typed since the last frame.
    const std::string& typedText() const { return frameText_; }
    // The drops since the last frame, one list of paths each.
    const std::vector<std::vector<std::string>>& drops() const { return frameDrops_; }

  private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

    Runtime& runtime_;
    long long appliedFrame_ = -1;
    std::vector<std::pair<Key, bool>> queuedKeys_;
    std::vector<PointerEvent> queuedPointer_;
    std::vector<PointerEvent> frameEvents_;
    std::string queuedText_;
    std::string frameText_;
    std::vector<std::vector<std::string>> queuedDrops_;
    std::vector<std::vector<std::string>> frameDrops_;
    bool held_[kKeys] = {};
    bool pressed_[kKeys] = {};
    bool released_[kKeys] = {};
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
    // Screen pixels, origin top left.
    static Vector2 pointerPosition();
    // Button 0 is the pointer (mouse or touch); other buttons never read as pressed.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static const std::string& TypedText();
    static const std::vector<std::vector<std::string>>& Drops();
};

}  // namespace engine
