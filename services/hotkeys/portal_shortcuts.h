#pragma once

#include <memory>
#include <string>

#include "engine/host/hotkey_input.h"

namespace services {

// Global hotkeys through the desktop portal's GlobalShortcuts (org.freedesktop.portal.Desktop
// on the session bus), for Wayland sessions, where no program may grab keys itself. The
// conversation runs without waiting: a session is asked for at once, the chords taken are
// bound together once it is there (and again whenever they change), each with its chord as
// the preferred trigger; the portal's Activated signal reads as a press of the chord. A chord
// the portal leaves out of what it bound is reported by Refused(); a portal that is absent,
// lacks the interface, or that the user declined makes Failure() say why. The session is
// closed when the object goes. Null, with `whyNot`, when there is no session bus.
std::unique_ptr<engine::GlobalHotkeys> OpenPortalShortcuts(std::string& whyNot);

}  // namespace services
