#pragma once

#include <string>

#include "engine/host/hotkey_chord.h"

namespace services {

// The chord in the desktop portal's shortcut syntax: the modifiers CTRL, SHIFT, ALT and LOGO,
// then the key's xkbcommon symbol name, joined by "+" ("ctrl+shift+." reads "CTRL+SHIFT+period").
// "" for a key without a symbol name.
std::string PortalTrigger(const engine::HotkeyChord& chord);

}  // namespace services
