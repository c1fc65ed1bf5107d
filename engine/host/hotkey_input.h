#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/hotkey_chord.h"

namespace engine {

class Runtime;

// Key chords grabbed for the whole desktop, so they reach the app while another window has
// focus (X11: XGrabKey on the root window; Wayland: the desktop portal's global shortcuts).
class GlobalHotkeys {
  public:
    enum class Grab { Grabbed, Taken, Unsupported };
    virtual ~GlobalHotkeys() = default;
    // Taken: another program holds the chord. Unsupported: the key has no key code here.
    // `description` says what the chord does, for desktops that list the app's shortcuts.
    virtual Grab Take(const HotkeyChord& chord, const std::string& description) = 0;
    virtual void Release(const HotkeyChord& chord) = 0;
    // Chords pressed since the last call, oldest first.
    virtual std::vector<HotkeyChord> Poll() = 0;
    // Chords Take granted that the desktop refused afterwards, since the last call: a desktop
    // asked over the bus answers after Take returned (and may ask the user first).
    virtual std::vector<HotkeyChord> Refused() { return {}; }
    // Why the grabber stopped working altogether (the desktop's service is absent or went
    // away, the user declined); "" while it works.
    virtual std::string Failure() const { return ""; }
};

// Opens the global hotkeys of a Wayland session (the engine has no such grabber of its own;
// the app supplies one); null with `whyNot` set where there are none.
using WaylandHotkeysOpener = std::function<std::unique_ptr<GlobalHotkeys>(std::string& whyNot)>;

// The key chords of one runtime: pressed in the window, pressed anywhere through the global
// hotkeys, or sent by the driver. The app takes them once a frame.
class HotkeyInput {
  public:
    explicit HotkeyInput(Runtime&) {}
    static HotkeyInput& Of(Runtime& runtime);

    void Queue(HotkeyChord chord) { queued_.push_back(std::move(chord)); }
    // Everything queued so far (global presses included), oldest first; the queue empties.
    // While the app types into a text field (`typing`), the chords pressed in the app's own
    // window are text keys and are dropped; global presses made in another window still count.
    std::vector<HotkeyChord> Take(bool typing = false);

    // Whether the app's window has the keyboard: a global grab then also catches keys meant
    // for the window.
    void SetWindowHasKeyboard(bool has) { windowHasKeyboard_ = has; }

    // The window installs the global grabber where the desktop has one; `whyNot` says why
    // there is none ("there is no window", a Wayland session without a portal, ...). A grabber
    // that fails later (Failure()) is dropped in Take, its reason kept as why there is none.
    void SetGlobal(std::unique_ptr<GlobalHotkeys> global, std::string whyNot);
    GlobalHotkeys* global() const { return global_.get(); }
    const std::string& whyNoGlobal() const { return whyNoGlobal_; }

    // What the window uses to open global hotkeys when it is on Wayland.
    void SetWaylandOpener(WaylandHotkeysOpener opener) { waylandOpener_ = std::move(opener); }
    const WaylandHotkeysOpener& waylandOpener() const { return waylandOpener_; }

  private:
    std::vector<HotkeyChord> queued_;
    std::unique_ptr<GlobalHotkeys> global_;
    std::string whyNoGlobal_ = "there is no window";
    WaylandHotkeysOpener waylandOpener_;
    bool windowHasKeyboard_ = false;
};

}  // namespace engine
