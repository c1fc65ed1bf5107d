#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Canvas;
class CanvasGroup;
class CanvasScaler;
class ContentSizeFitter;
class GameObject;
class Graphic;
class LayoutElement;
class LayoutGroup;
class Mask;
class RectMask2D;
class ScrollRect;

// The UI components of one object, found once instead of by a cast over every component each
// time layout, drawing or hit testing asks. Objects never lose components, so the list is
// rebuilt only when the object's component count changes. Whether each one is enabled is
// still for the caller to check.
struct UiParts {
    std::size_t componentCount = static_cast<std::size_t>(-1);
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
    LayoutGroup* layoutGroup = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutElement* layoutElement = nullptr;
    Mask* mask = nullptr;
    RectMask2D* rectMask = nullptr;
    ScrollRect* scrollRect = nullptr;
    std::vector<CanvasGroup*> groups;
    std::vector<Graphic*> graphics;
};

// Cached on the object's RectTransform; other objects get a fresh scan.
const UiParts& PartsOf(const GameObject* object);

}  // namespace engine
