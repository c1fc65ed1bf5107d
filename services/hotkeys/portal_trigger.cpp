/*
 * Spells a chord as text by appending its held modifiers in a fixed order, whatever order they
 * were pressed in, before the key's symbol name.
 */
#include "services/hotkeys/portal_trigger.h"

#include "engine/host/hotkey_keysym.h"

namespace services {

std::string PortalTrigger(const engine::HotkeyChord& chord) {
    const std::string key = engine::KeySymName(chord.key);
    if (key.empty()) return "";
    std::string trigger;
    if (chord.ctrl) trigger += "CTRL+";
    if (chord.shift) trigger += "SHIFT+";
    if (chord.alt) trigger += "ALT+";
    if (chord.super) trigger += "LOGO+";
    return trigger + key;
}

}  // namespace services
