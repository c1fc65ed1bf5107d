#pragma once

#include <string>

// Flashes a short message through the dialog manager's floating text (nothing when the
// scene has none).
void ShowFloatingMessage(const std::string& message);

// The floating message for a store that failed with the system's error number `code`.
std::string CouldNotSaveMessage(int code);
