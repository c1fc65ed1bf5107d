/*
 * Tells whether the pointer is over the UI by casting a ray through the event system and
 * inspecting the hits. The overloads without a hit list fetch a fresh one and pass it to those
 * that take one. The layer test accepts a match anywhere in the list, while the name test looks at
 * the first hit alone.
 */
#include "foundation/ui_checking.h"

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/host/input.h"

namespace {

// The runtime numbers its layers the way authored scenes do ("layer": 5 on UI objects). It has
// no table of layer names of its own, so the built-in names are listed here.
int LayerNamed(std::string_view name) {
    struct Named {
        std::string_view name;
        int layer;
    };
    static constexpr Named kLayers[] = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
    for (const Named& entry : kLayers) {
        if (entry.name == name) return entry.layer;
    }
    // No listed layer has this number, so an unknown name cannot be mistaken for "Default", which
    // is 0.
    return -1;
}

}  // namespace

const int UIChecking::UILayer = LayerNamed("UI");

std::vector<engine::RaycastResult> UIChecking::GetEventSystemRaycastResults() {
    return engine::EventSystem::current().RaycastAll(engine::Input::pointerPosition());
}

bool UIChecking::IsPointerOverUIElement() {
    return IsPointerOverUIElement(GetEventSystemRaycastResults());
}

bool UIChecking::IsPointerOverUIElementName(const std::string& targetChecking) {
    return IsPointerOverUIElementName(GetEventSystemRaycastResults(), targetChecking);
}

bool UIChecking::IsPointerOverUIElement(const std::vector<engine::RaycastResult>& raycastResults) {
    for (const engine::RaycastResult& hit : raycastResults) {
        if (hit.gameObject && hit.gameObject->layer() == UILayer) return true;
    }
    return false;
}

bool UIChecking::IsPointerOverUIElementName(const std::vector<engine::RaycastResult>& raycastResults,
                                            const std::string& targetChecking) {
    if (raycastResults.empty()) return false;
    // With hits named "Panel" and then "Button", asking for "Button" gives false.
    const engine::GameObject* front = raycastResults.front().gameObject;
    return front && front->name() == targetChecking;
}
