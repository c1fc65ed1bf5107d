/*
 * Ties canvases into the runtime's UI system and works out what layout and input need from the
 * hierarchy above an object. Root lookup, scale and screen geometry build on one another: the
 * geometry divides the screen by the scale, and the scale comes from the scaler on the outermost
 * enabled canvas. Group checks climb the same parent chain on their own.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Canvas::OnEnable() {
    UiSystem::Of(Runtime::Current()).Register(this);
}

// Without a current runtime there is no UI system left to leave, so nothing happens.
void Canvas::OnDisable() {
    if (Runtime* runtime = Runtime::TryCurrent()) UiSystem::Of(*runtime).Unregister(this);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent()) {
        if (const Canvas* c = PartsOf(t->gameObject()).canvas; c && c->enabled()) return false;
    }
    return true;
}

// Climbs to the top instead of stopping at the first hit, so the outermost enabled canvas wins;
// disabled ones are passed over.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (const Transform* t = transform()->parent(); t; t = t->parent()) {
        if (Canvas* c = PartsOf(t->gameObject()).canvas; c && c->enabled()) root = c;
    }
    return root;
}

float Canvas::scaleFactor() const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    const CanvasScaler* scaler = PartsOf(root->gameObject()).scaler;
    if (!scaler || !scaler->enabled()) return 1;
    const ScreenState& screen = Runtime::Current().screen();
    return scaler->ScaleFor(static_cast<float>(screen.width), static_cast<float>(screen.height));
}

UiGeometry Canvas::ScreenGeometry() const {
    const ScreenState& screen = Runtime::Current().screen();
    const float scale = scaleFactor();
    UiGeometry g;
    g.origin = {static_cast<float>(screen.width) / 2, static_cast<float>(screen.height) / 2};
    g.scale = {scale, scale};
    g.size = {static_cast<float>(screen.width) / scale, static_cast<float>(screen.height) / scale};
    g.pivot = {0.5f, 0.5f};
    return g;
}

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // Keeps zero or negative sizes out of the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return 1;
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(screenWidth / referenceResolution.x, screenHeight / referenceResolution.y);
    // Averaging logarithms balances halving against doubling: half the reference width at full
    // height gives -1 and 0, so a match of 0.5 yields 2^-0.5, about 0.71.
    const float logWidth = std::log2(screenWidth / referenceResolution.x);
    const float logHeight = std::log2(screenHeight / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasGroup::DumpState(Json& out) const {
    out["alpha"] = alpha;
    out["interactable"] = interactable;
    out["blocksRaycasts"] = blocksRaycasts;
}

bool GroupsAllowInteraction(const GameObject* object) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (const CanvasGroup* group : PartsOf(t->gameObject()).groups) {
            if (!group->enabled()) continue;
            // Tested before ignoreParentGroups, so a group that ignores its parents can still
            // block by itself.
            if (!group->interactable) return false;
            if (group->ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace engine
