#include "engine/host/hotkey_chord.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace engine {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool IsModifierKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_MODE:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string HotkeyChord::ToString() const {
    std::string text;
    if (ctrl) text += "ctrl+";
    if (shift) text += "shift+";
    if (alt) text += "alt+";
    if (super) text += "super+";
    return text + key;
}

std::optional<HotkeyChord> HotkeyChord::Parse(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // The key itself may be "+" (as in "ctrl++"), so split on the '+' that ends each modifier.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find('+', start)) != std::string::npos && at + 1 < text.size();) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    HotkeyChord chord;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string mod = Lower(parts[i]);
        if (mod == "ctrl" || mod == "control") {
            chord.ctrl = true;
        } else if (mod == "shift") {
            chord.shift = true;
        } else if (mod == "alt") {
            chord.alt = true;
        } else if (mod == "super" || mod == "meta" || mod == "gui") {
            chord.super = true;
        } else {
            return std::nullopt;
        }
    }
    const SDL_Keycode code = SDL_GetKeyFromName(parts.back().c_str());
    if (code == SDLK_UNKNOWN || IsModifierKey(code)) return std::nullopt;
    chord.key = SDL_GetKeyName(code);
    return chord;
}

std::optional<HotkeyChord> HotkeyChord::FromSdl(int keycode, unsigned modifiers) {
    if (keycode == SDLK_UNKNOWN || IsModifierKey(keycode)) return std::nullopt;
    const char* name = SDL_GetKeyName(keycode);
    if (name == nullptr || *name == '\0') return std::nullopt;
    HotkeyChord chord;
    chord.key = name;
    chord.ctrl = (modifiers & KMOD_CTRL) != 0;
    chord.shift = (modifiers & KMOD_SHIFT) != 0;
    chord.alt = (modifiers & KMOD_ALT) != 0;
    chord.super = (modifiers & KMOD_GUI) != 0;
    return chord;
}

}  // namespace engine
