/*
 * Translates SDL key names into X key symbols by way of SDL key codes. Printable ASCII carries
 * over unchanged, F1 to F12 by offset, and other supported keys through a table; the rest give
 * NoSymbol, which KeySymName turns into an empty string.
 */
#include "engine/host/hotkey_keysym.h"

#include <SDL2/SDL_keyboard.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <map>

namespace engine {

// SDL key codes of printable keys are their Latin-1 characters, as are X key symbols.
unsigned long KeySymOf(const std::string& keyName) {
    const SDL_Keycode code = SDL_GetKeyFromName(keyName.c_str());
    // SDL's code for the "A" key is the lower-case 'a', 0x61, which is also X's symbol for it.
    // 0x7f is left out because it is SDL's Delete, found in the table below.
    if (code >= 0x20 && code < 0x7f) return static_cast<KeySym>(code);
    // Both sets number these keys in sequence: F5 is four past F1 in each.
    if (code >= SDLK_F1 && code <= SDLK_F12) return XK_F1 + static_cast<KeySym>(code - SDLK_F1);
    static const std::map<SDL_Keycode, KeySym> named = {
        {SDLK_RETURN, XK_Return},
        {SDLK_ESCAPE, XK_Escape},
        {SDLK_BACKSPACE, XK_BackSpace},
        {SDLK_TAB, XK_Tab},
        {SDLK_INSERT, XK_Insert},
        {SDLK_DELETE, XK_Delete},
        {SDLK_HOME, XK_Home},
        {SDLK_END, XK_End},
        {SDLK_PAGEUP, XK_Prior},
        {SDLK_PAGEDOWN, XK_Next},
        {SDLK_UP, XK_Up},
        {SDLK_DOWN, XK_Down},
        {SDLK_LEFT, XK_Left},
        {SDLK_RIGHT, XK_Right},
        {SDLK_PAUSE, XK_Pause},
        {SDLK_KP_0, XK_KP_0},
        {SDLK_KP_1, XK_KP_1},
        {SDLK_KP_2, XK_KP_2},
        {SDLK_KP_3, XK_KP_3},
        {SDLK_KP_4, XK_KP_4},
        {SDLK_KP_5, XK_KP_5},
        {SDLK_KP_6, XK_KP_6},
        {SDLK_KP_7, XK_KP_7},
        {SDLK_KP_8, XK_KP_8},
        {SDLK_KP_9, XK_KP_9},
        {SDLK_KP_PLUS, XK_KP_Add},
        {SDLK_KP_MINUS, XK_KP_Subtract},
        {SDLK_KP_MULTIPLY, XK_KP_Multiply},
        {SDLK_KP_DIVIDE, XK_KP_Divide},
        {SDLK_KP_ENTER, XK_KP_Enter},
    };
    const auto it = named.find(code);
    return it == named.end() ? NoSymbol : it->second;
}

std::string KeySymName(const std::string& keyName) {
    const KeySym sym = static_cast<KeySym>(KeySymOf(keyName));
    // A table lookup in Xlib's own names: it needs no display connection.
    const char* name = sym == NoSymbol ? nullptr : XKeysymToString(sym);
    return name ? name : "";
}

}  // namespace engine
