/*
 * Builds a HotkeyChord from driver text or from an SDL key event, and writes it back as text.
 * Parse goes through ParseKeyChord and FromKeyChord, while FromSdl takes the key code directly.
 * Both routes take the key's name from SDL, so a chord read from text can equal one pressed in the
 * window.
 */
#include "engine/host/hotkey_chord.h"

#include <SDL2/SDL_keyboard.h>

#include <stdexcept>

namespace engine {
namespace {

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
    try {
        // ParseKeyChord throws for an unknown key or modifier; callers here get an empty result
        // instead.
        return FromKeyChord(ParseKeyChord(text));
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

std::optional<HotkeyChord> HotkeyChord::FromKeyChord(const KeyChord& keys) {
    const auto code = static_cast<SDL_Keycode>(keys.key);
    if (IsModifierKey(code)) return std::nullopt;
    HotkeyChord chord;
    chord.key = KeyName(keys.key);
    if (chord.key.empty()) return std::nullopt;
    for (Key modifier : keys.modifiers) {
        // ParseKeyChord gives the left-hand key for each modifier word, so those are the ones
        // matched.
        chord.ctrl |= modifier == Key::LeftCtrl;
        chord.shift |= modifier == Key::LeftShift;
        chord.alt |= modifier == Key::LeftAlt;
        chord.super |= modifier == Key::LeftGui;
    }
    return chord;
}

std::optional<HotkeyChord> HotkeyChord::FromSdl(int keycode, unsigned modifiers) {
    if (keycode == SDLK_UNKNOWN || IsModifierKey(keycode)) return std::nullopt;
    const char* name = SDL_GetKeyName(keycode);
    if (name == nullptr || *name == '\0') return std::nullopt;
    HotkeyChord chord;
    chord.key = name;
    // The KMOD masks cover the left and right keys together, so either one sets the flag.
    chord.ctrl = (modifiers & KMOD_CTRL) != 0;
    chord.shift = (modifiers & KMOD_SHIFT) != 0;
    chord.alt = (modifiers & KMOD_ALT) != 0;
    chord.super = (modifiers & KMOD_GUI) != 0;
    return chord;
}

}  // namespace engine
