/*
 * Registers driver commands that operate the app's UI as a user would, by pointer, keys, text and
 * dropped files. A command checks its arguments, turns an object address into a screen point where
 * it needs one, queues events in the runtime's input objects and runs frames so that the app
 * handles them before the command returns. Pointer events get one frame apiece, while the events
 * of a single key, type or drop command share one. Requests that fail the checks here end in a
 * DriverError.
 */
#include "engine/host/ui_commands.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "engine/core/runtime.h"
#include "engine/host/driver.h"
#include "engine/host/hotkey_input.h"
#include "engine/host/input.h"
#include "engine/host/quick_clicks.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Steps a drag is spread over, each followed by a frame.
constexpr int kDragSteps = 6;

// Demands the exact number of arguments, so handlers can index args afterwards. The type and drop
// commands take one or more and check for that themselves.
void ExpectArgs(const Driver::Args& args, std::size_t count, const char* usage) {
    if (args.size() != count) throw DriverError(std::string("usage: ") + usage);
}

// Prints position and size, not two corners: [10, 20, 100, 40] ends at x 110 and y 60.
std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "[" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "]";
    return out.str();
}

// Never returns null: an address that resolves to nothing and an object that is inactive, itself
// or through a parent, each throw with their own message.
GameObject* Find(Driver& driver, const std::string& address) {
    GameObject* object = driver.Resolve(address);
    if (!object) throw DriverError("no object at '" + address + "'");
    if (!object->activeInHierarchy())
        throw DriverError("'" + address + "' (" + object->path() + ") is not active");
    return object;
}

// The centre of an object's rect on the screen, after this frame's layout.
Vector2 CentreOf(Driver& driver, GameObject* object, const std::string& address) {
    Runtime& runtime = driver.host().runtime();
    // Layout has to run before the rect is read, or changes made since the last layout would give
    // an old position.
    UiSystem::Of(runtime).UpdateLayout();
    const auto* rect = dynamic_cast<const RectTransform*>(object->transform());
    if (!rect) throw DriverError("'" + address + "' (" + object->path() + ") has no RectTransform");
    const Rect r = rect->screenRect();
    // A rect of [10, 20, 100, 40] gives the point (60, 40).
    const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    const ScreenState& screen = runtime.screen();
    // Only the centre counts, so an object partly off the screen still passes. The far edges are
    // exclusive: on a screen 800 wide, x 799.5 is accepted and 800 is refused.
    if (centre.x < 0 || centre.y < 0 || centre.x >= static_cast<float>(screen.width) ||
        centre.y >= static_cast<float>(screen.height)) {
        throw DriverError("'" + address + "' is off the screen (rect " + Describe(r) + ")");
    }
    return centre;
}

// Queues one event and runs a frame at once, so a Down and the following Up are handled in
// separate frames. The empty last field is the wheel amount, unused here.
void Pointer(Driver& driver, PointerEvent::Type type, Vector2 at) {
    InputState::Of(driver.host().runtime()).QueuePointer({type, at, {}});
    driver.host().RunFrame();
}

// Serves both as a position (tap-at) and as an offset (drag), so nothing here compares the values
// with the screen size.
Vector2 ParsePoint(const std::string& x, const std::string& y) {
    return {static_cast<float>(Driver::ParseNumber(x, "an x coordinate")),
            static_cast<float>(Driver::ParseNumber(y, "a y coordinate"))};
}

}  // namespace

// The handlers keep a plain pointer to the driver, so it must stay alive at the same address for
// as long as its commands can run.
void AddUiCommands(Driver& driver) {
    Driver* d = &driver;
    driver.AddCommand("tap", "tap A", "pointer down and up at the centre of A (whatever is on top takes it)",
                      [d](const Driver::Args& args) {
                          ExpectArgs(args, 1, "tap ADDRESS");
                          // The point is fixed before the first frame: if A moves on the press,
                          // the release still lands where the press did.
                          const Vector2 at = CentreOf(*d, Find(*d, args[0]), args[0]);
                          Pointer(*d, PointerEvent::Type::Down, at);
                          Pointer(*d, PointerEvent::Type::Up, at);
                      });
    driver.AddCommand(
        "quick-tap", "quick-tap A",
        "a Shift+click (or middle click) at the centre of A: its quick action, no tap",
        [d](const Driver::Args& args) {
            ExpectArgs(args, 1, "quick-tap ADDRESS");
            // Goes into the quick click queue, the one a real middle click fills, and sends no
            // pointer event.
            QuickClicks::Of(d->host().runtime()).Queue(CentreOf(*d, Find(*d, args[0]), args[0]));
            d->host().RunFrame();
        });
    driver.AddCommand("press", "press A", "pointer down at the centre of A", [d](const Driver::Args& args) {
        ExpectArgs(args, 1, "press ADDRESS");
        Pointer(*d, PointerEvent::Type::Down, CentreOf(*d, Find(*d, args[0]), args[0]));
    });
    driver.AddCommand("release", "release A", "pointer up at the centre of A", [d](const Driver::Args& args) {
        ExpectArgs(args, 1, "release ADDRESS");
        // The centre is worked out afresh, so after a press that moved A the release goes to its
        // new place. A must still be active and on the screen.
        Pointer(*d, PointerEvent::Type::Up, CentreOf(*d, Find(*d, args[0]), args[0]));
    });
    driver.AddCommand("tap-at", "tap-at X Y", "pointer down and up at screen pixels (origin top left)",
                      [d](const Driver::Args& args) {
                          ExpectArgs(args, 2, "tap-at X Y");
                          // No object is looked up and no bounds are checked; the point is sent as
                          // given.
                          const Vector2 at = ParsePoint(args[0], args[1]);
                          Pointer(*d, PointerEvent::Type::Down, at);
                          Pointer(*d, PointerEvent::Type::Up, at);
                      });
    driver.AddCommand(
        "choose", "choose A N", "open the dropdown at A and pick its option N, as two taps",
        [d](const Driver::Args& args) {
            ExpectArgs(args, 2, "choose ADDRESS N");
            GameObject* object = Find(*d, args[0]);
            auto* dropdown = object->GetComponent<Dropdown>();
            if (!dropdown) throw DriverError("'" + args[0] + "' (" + object->path() + ") has no Dropdown");
            const double n = Driver::ParseNumber(args[1], "an option index");
            // Checked before the cast to int and before any tap. With 3 options, 0 to 2 pass,
            // while -1, 1.5 and 3 are refused; NaN fails the floor comparison.
            if (n < 0 || n != std::floor(n) || n >= static_cast<double>(dropdown->options.size())) {
                throw DriverError("the dropdown '" + args[0] + "' has no option " + args[1] + " (it has " +
                                  std::to_string(dropdown->options.size()) + ")");
            }
            // A list that is already open skips this first tap and gets only the one on the
            // option.
            if (!dropdown->IsExpanded()) {
                const Vector2 at = CentreOf(*d, object, args[0]);
                Pointer(*d, PointerEvent::Type::Down, at);
                Pointer(*d, PointerEvent::Type::Up, at);
            }
            // Asked for only after the opening taps have had their frames; null here is reported
            // as the dropdown not having opened.
            RectTransform* item = dropdown->ShowItem(static_cast<int>(n));
            if (!item)
                throw DriverError("the dropdown '" + args[0] + "' did not open (is something on top of it?)");
            // A second layout pass places the option before its centre is taken, and the label
            // makes an off-screen error name the option.
            const Vector2 at = CentreOf(*d, item->gameObject(), args[0] + " option " + args[1]);
            Pointer(*d, PointerEvent::Type::Down, at);
            Pointer(*d, PointerEvent::Type::Up, at);
        });
    driver.AddCommand("drag", "drag A DX DY",
                      "pointer down at A's centre, moved by DX, DY pixels over a few frames, up",
                      [d](const Driver::Args& args) {
                          ExpectArgs(args, 3, "drag ADDRESS DX DY");
                          const Vector2 start = CentreOf(*d, Find(*d, args[0]), args[0]);
                          // Parsed before the press, so a bad number cannot leave the pointer held
                          // down.
                          const Vector2 by = ParsePoint(args[1], args[2]);
                          Pointer(*d, PointerEvent::Type::Down, start);
                          for (int i = 1; i <= kDragSteps; ++i) {
                              // Runs from 1/6 to 1; the cast avoids integer division, which would
                              // give 0 until the last step. A DX of 60 moves the pointer 10 pixels
                              // a step.
                              const float t = static_cast<float>(i) / kDragSteps;
                              Pointer(*d, PointerEvent::Type::Move, start + by * t);
                          }
                          // Same point as the last move, so the release adds no further travel.
                          // The end point is not checked against the screen.
                          Pointer(*d, PointerEvent::Type::Up, start + by);
                      });
    driver.AddCommand(
        "key", "key [MOD+]NAME down|up",
        "a key goes down or up: any SDL key name (Escape, Return, Space, q, F11, Left_Ctrl; an "
        "underscore for a space), after ctrl+, shift+, alt+ or super+ for keys held with it (key "
        "ctrl+q down presses Ctrl then Q; up lets go of Q then Ctrl). Escape is the back key, and a "
        "key going down is also a chord for the app's hotkeys",
        [d](const Driver::Args& args) {
            ExpectArgs(args, 2, "key [MOD+]NAME down|up");
            KeyChord chord;
            try {
                chord = ParseKeyChord(args[0]);
            } catch (const std::invalid_argument& e) {
                // Rethrown as DriverError, the type the other checks in these commands use.
                throw DriverError(e.what());
            }
            // Refused before anything is queued, so a mistyped direction presses nothing.
            if (args[1] != "down" && args[1] != "up") throw DriverError("key takes down or up");
            InputState& input = InputState::Of(d->host().runtime());
            if (args[1] == "down") {
                // Modifiers go first, so they are already down when the main key arrives.
                for (Key modifier : chord.modifiers) input.QueueKey(modifier, true);
                input.QueueKey(chord.key, true);
                // A chord with no hotkey form still sends its key events; only the hotkey queue is
                // skipped.
                if (auto hotkey = HotkeyChord::FromKeyChord(chord))
                    HotkeyInput::Of(d->host().runtime()).Queue(*hotkey);
            } else {
                input.QueueKey(chord.key, false);
                // Reverse order of the press: if Ctrl and then Shift went down before Q, Q comes
                // up first, then Shift, then Ctrl.
                for (auto it = chord.modifiers.rbegin(); it != chord.modifiers.rend(); ++it)
                    input.QueueKey(*it, false);
            }
            d->host().RunFrame();
        });
    driver.AddCommand("type", "type TEXT",
                      "text typed on the keyboard (the rest of the line, spaces between its words), as "
                      "a text field receives it; it presses no keys",
                      [d](const Driver::Args& args) {
                          if (args.empty()) throw DriverError("type needs some text");
                          std::string text;
                          // Rejoins the words with single spaces: "a" and "b" become "a b".
                          for (const auto& word : args) text += (text.empty() ? "" : " ") + word;
                          InputState::Of(d->host().runtime()).QueueText(text);
                          d->host().RunFrame();
                      });
    driver.AddCommand("drop", "drop PATH...", "drops the files or folders onto the window at once",
                      [d](const Driver::Args& args) {
                          if (args.empty()) throw DriverError("usage: drop PATH...");
                          // All paths go in as one drop, so the app receives them together and not
                          // one per frame.
                          InputState::Of(d->host().runtime()).QueueDrop(args);
                          d->host().RunFrame();
                      });
}

}  // namespace engine
