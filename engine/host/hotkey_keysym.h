#pragma once

#include <string>

namespace engine {

// The X key symbol of a key named as SDL names keys ("F5", "1", "A", "."): X11 grabs keys by
// it, and the desktop portal names shortcut keys by the same symbols (xkbcommon shares X's
// numbering and names). 0 (NoSymbol) for a key without one.
unsigned long KeySymOf(const std::string& keyName);

// The symbol's name ("F5", "1", "a", "period", "KP_Add"); "" for a key without a symbol.
std::string KeySymName(const std::string& keyName);

}  // namespace engine
