#pragma once

#include <optional>
#include <string>

#include "engine/host/input.h"

namespace engine {

// A key with the modifiers held with it, e.g. Ctrl+Shift+F5. The key is named as SDL names
// keys ("F5", "1", "A", "Space", "."); the text form is "ctrl+shift+F5" (modifiers in that
// order: ctrl, shift, alt, super), which is also what the driver's `key` command takes.
struct HotkeyChord {
    std::string key;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool super = false;

    std::string ToString() const;
    // Read as the driver's key chords are (ParseKeyChord), so "Ctrl+f5" reads as "ctrl+F5";
    // nothing for an unknown key, an unknown modifier, a modifier key on its own, or an empty text.
    static std::optional<HotkeyChord> Parse(const std::string& text);
    // The chord of keys held together; nothing for a modifier key on its own.
    static std::optional<HotkeyChord> FromKeyChord(const KeyChord& keys);
    // The chord of an SDL key code and modifier state; nothing for a modifier key on its own.
    static std::optional<HotkeyChord> FromSdl(int keycode, unsigned modifiers);

    bool operator==(const HotkeyChord&) const = default;
};

}  // namespace engine
