#pragma once

#include <string>
#include <vector>

#include "engine/ui/event_system.h"

// Whether the pointer is over the user interface, asked of the UI event system.
class UIChecking {
  public:
    UIChecking() = delete;

    // The number of the layer named "UI", looked up when the class is first used.
    static const int UILayer;

    // Some element under the pointer is on the UI layer.
    static bool IsPointerOverUIElement();
    // The front-most element under the pointer has exactly this object name.
    static bool IsPointerOverUIElementName(const std::string& targetChecking);

  private:
    // Every element under the pointer, front-most first.
    static std::vector<engine::RaycastResult> GetEventSystemRaycastResults();
    static bool IsPointerOverUIElement(const std::vector<engine::RaycastResult>& raycastResults);
    static bool IsPointerOverUIElementName(const std::vector<engine::RaycastResult>& raycastResults,
                                           const std::string& targetChecking);
};
