#pragma once

namespace engine {

class Driver;

// Pointer and key commands of the driver: tap, press, release, tap-at, choose, drag, key.
void AddUiCommands(Driver& driver);

}  // namespace engine
