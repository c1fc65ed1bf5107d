#include "engine/host/global_hotkeys_x11.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/keysym.h>

#include <map>
#include <optional>
#include <utility>

#include "engine/host/fd_waker.h"
#include "engine/host/hotkey_keysym.h"

namespace engine {
namespace {

// X reports a refused grab asynchronously, through the process-wide error handler; it is set
// only around the grab and its XSync, and records BadAccess (the chord belongs to another
// client) for that one call.
bool gGrabRefused = false;

int RecordGrabError(Display*, XErrorEvent* error) {
    if (error->error_code == BadAccess && error->request_code == X_GrabKey) gGrabRefused = true;
    return 0;
}

// Lock keys change the modifier state without changing what the user means; every chord is
// grabbed with each combination of them.
constexpr unsigned kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
constexpr unsigned kChordMask = ControlMask | ShiftMask | Mod1Mask | Mod4Mask;

unsigned MaskOf(const HotkeyChord& chord) {
    return (chord.ctrl ? ControlMask : 0u) | (chord.shift ? ShiftMask : 0u) | (chord.alt ? Mod1Mask : 0u) |
           (chord.super ? Mod4Mask : 0u);
}

// A press grabbed on our own connection never enters SDL's queue, so a window loop waiting
// for events would hear it only when it next woke: FdWaker watches the connection and ends the
// wait the moment anything arrives; the frame then reads the press through Poll().
class X11GlobalHotkeys final : public GlobalHotkeys {
  public:
    explicit X11GlobalHotkeys(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
        waker_.emplace(ConnectionNumber(display));
    }
    ~X11GlobalHotkeys() override {
        waker_.reset();  // its thread watches the connection closed below
        for (const auto& [code, chord] : grabbed_) Ungrab(code.first, code.second);
        XCloseDisplay(display_);
    }

    Grab Take(const HotkeyChord& chord, const std::string&) override {
        const KeySym sym = static_cast<KeySym>(KeySymOf(chord.key));
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
        if (code == 0) return Grab::Unsupported;
        const unsigned mask = MaskOf(chord);
        if (grabbed_.count({code, mask}) > 0) return Grab::Grabbed;
        XSync(display_, False);
        gGrabRefused = false;
        XErrorHandler previous = XSetErrorHandler(RecordGrabError);
        for (unsigned lock : kLockVariants)
            XGrabKey(display_, code, mask | lock, root_, False, GrabModeAsync, GrabModeAsync);
        XSync(display_, False);
        XSetErrorHandler(previous);
        if (gGrabRefused) {
            // Some variants may have been granted; give them back so the other program keeps all.
            Ungrab(code, mask);
            return Grab::Taken;
        }
        grabbed_.emplace(std::make_pair(code, mask), chord);
        return Grab::Grabbed;
    }

    void Release(const HotkeyChord& chord) override {
        for (auto it = grabbed_.begin(); it != grabbed_.end(); ++it) {
            if (it->second == chord) {
                Ungrab(it->first.first, it->first.second);
                grabbed_.erase(it);
                return;
            }
        }
    }

    std::vector<HotkeyChord> Poll() override {
        std::vector<HotkeyChord> pressed;
        waker_->Read();
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != KeyPress) continue;
            const auto key =
                std::make_pair(static_cast<KeyCode>(event.xkey.keycode), event.xkey.state & kChordMask);
            if (auto it = grabbed_.find(key); it != grabbed_.end()) pressed.push_back(it->second);
        }
        return pressed;
    }

  private:
    void Ungrab(KeyCode code, unsigned mask) {
        XSync(display_, False);
        XErrorHandler previous = XSetErrorHandler(RecordGrabError);
        for (unsigned lock : kLockVariants) XUngrabKey(display_, code, mask | lock, root_);
        XSync(display_, False);
        XSetErrorHandler(previous);
    }

    Display* display_;
    Window root_;
    std::map<std::pair<KeyCode, unsigned>, HotkeyChord> grabbed_;
    std::optional<FdWaker> waker_;
};

}  // namespace

std::unique_ptr<GlobalHotkeys> OpenX11GlobalHotkeys(SDL_Window* window, std::string& whyNot) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) {
        whyNot = std::string("the window system is unknown (") + SDL_GetError() +
                 "): hotkeys work only in the window";
        return nullptr;
    }
    if (info.subsystem == SDL_SYSWM_WAYLAND) {
        whyNot = "Wayland lets no program grab keys for the whole desktop";
        return nullptr;
    }
    if (info.subsystem != SDL_SYSWM_X11) {
        whyNot = "this window system has no global key grabs";
        return nullptr;
    }
    // A connection of our own, so the grabbed presses never go through SDL's event queue.
    Display* display = XOpenDisplay(DisplayString(info.info.x11.display));
    if (display == nullptr) {
        whyNot = "cannot open a second connection to the X display";
        return nullptr;
    }
    return std::make_unique<X11GlobalHotkeys>(display);
}

}  // namespace engine
