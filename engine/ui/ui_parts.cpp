/*
 * Sorts an object's components by UI kind in a single pass and keeps the result on its
 * RectTransform. PartsOf compares the stored component count with the current one and calls Scan
 * only when they differ.
 */
#include "engine/ui/ui_parts.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

namespace {
void Scan(const GameObject* object, UiParts& parts) {
    // Cleared first: the single slots below fill only while null, so old pointers would otherwise
    // survive a rescan.
    parts = UiParts{};
    parts.componentCount = object->components().size();
    for (const auto& c : object->components()) {
        Component* component = c.get();
        // Graphics and canvas groups are all kept, in component order; of the other kinds the
        // first one wins.
        if (auto* g = dynamic_cast<Graphic*>(component)) {
            parts.graphics.push_back(g);
        } else if (auto* group = dynamic_cast<CanvasGroup*>(component)) {
            parts.groups.push_back(group);
        } else if (auto* canvas = dynamic_cast<Canvas*>(component)) {
            if (!parts.canvas) parts.canvas = canvas;
        } else if (auto* scaler = dynamic_cast<CanvasScaler*>(component)) {
            if (!parts.scaler) parts.scaler = scaler;
        } else if (auto* layout = dynamic_cast<LayoutGroup*>(component)) {
            if (!parts.layoutGroup) parts.layoutGroup = layout;
        } else if (auto* fitter = dynamic_cast<ContentSizeFitter*>(component)) {
            if (!parts.fitter) parts.fitter = fitter;
        } else if (auto* element = dynamic_cast<LayoutElement*>(component)) {
            if (!parts.layoutElement) parts.layoutElement = element;
        } else if (auto* mask = dynamic_cast<Mask*>(component)) {
            if (!parts.mask) parts.mask = mask;
        } else if (auto* rectMask = dynamic_cast<RectMask2D*>(component)) {
            if (!parts.rectMask) parts.rectMask = rectMask;
        } else if (auto* scroll = dynamic_cast<ScrollRect*>(component)) {
            if (!parts.scrollRect) parts.scrollRect = scroll;
        }
    }
}
}  // namespace

const UiParts& PartsOf(const GameObject* object) {
    if (const auto* rect = dynamic_cast<const RectTransform*>(object->transform())) {
        UiParts& cached = rect->CachedParts();
        // A new cache holds the largest size_t as its count, so the first request scans. Later,
        // going from 3 components to 4 triggers a rescan.
        if (cached.componentCount != object->components().size()) Scan(object, cached);
        return cached;
    }
    // Shared by all such objects on this thread: the next call for one overwrites what this
    // reference shows.
    thread_local UiParts scratch;
    Scan(object, scratch);
    return scratch;
}

}  // namespace engine
