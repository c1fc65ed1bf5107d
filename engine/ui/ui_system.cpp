/*
 * Feeds input to the event system, lays out canvases and turns the active UI hierarchy into a
 * back-to-front list of elements and draw commands. The constructor hooks input handling and
 * layout into the runtime's frame, while Collect and BuildDrawList run when called. Collect lays
 * out first, then a Collector walks down from the world's roots, handing each child its own copy
 * of the inherited geometry, alpha and clip. Elements gather in passes, which are sorted and
 * flattened into elements_, and BuildDrawList reads that list.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/host/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {

// What an object inherits from its ancestors. It is passed by value, so a change made for one
// object reaches its descendants but not its siblings. The clip field means something only while
// clipped is true.
struct VisitState {
    UiGeometry geometry;
    float canvasScale = 1;
    float alpha = 1;
    bool blocksRaycasts = true;
    bool clipped = false;
    ClipRect clip;
};

struct Pass {
    int order = 0;
    std::vector<UiElement> elements;
};

// Rounds the edges, not the size, so rectangles that share an edge still share it in pixels. With
// x 0.4 and width 10.2 the edges become 0 and 11, giving width 11, where rounding the width alone
// would give 10.
ClipRect ToClip(const Rect& r) {
    const int x0 = static_cast<int>(std::lround(r.x));
    const int y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.width));
    const int y1 = static_cast<int>(std::lround(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Disjoint inputs give a zero size, not a negative one: spans 0..10 and 20..30 yield x0 20 and x1
// 10, and the width is clamped to 0.
ClipRect Intersect(const ClipRect& a, const ClipRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The comparisons are strict, so rectangles that merely touch along an edge do not overlap.
bool Overlaps(const Rect& r, const ClipRect& c) {
    return r.x < static_cast<float>(c.x + c.width) && r.x + r.width > static_cast<float>(c.x) &&
           r.y < static_cast<float>(c.y + c.height) && r.y + r.height > static_cast<float>(c.y);
}

// Folds "missing" and "disabled" into null, so callers need just one pointer test.
template <class T>
const T* Enabled(const T* component) {
    return component && component->enabled() ? component : nullptr;
}

// Whether the object is the viewport a scroll view clips to: the viewport child its parent's
// scroll view names, or a scroll view that names no viewport or names itself, which clips to
// its own rect.
bool IsScrollViewport(const GameObject* object, const UiParts& parts) {
    if (const Transform* parent = object->transform()->parent()) {
        const ScrollRect* s = Enabled(PartsOf(parent->gameObject()).scrollRect);
        if (s && s->viewport.get() == object->transform()) return true;
    }
    const ScrollRect* own = Enabled(parts.scrollRect);
    return own && (!own->viewport || own->viewport.get() == object->transform());
}

// Visit refers to its pass by index because opening a nested pass may reallocate passes_, which
// would leave a reference or pointer to a Pass dangling.
class Collector {
  public:
    Collector(float screenWidth, float screenHeight)
        : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

    // Descends until it meets an enabled canvas, then hands the whole subtree to Visit, so
    // canvases nested below are not started a second time as roots. An inactive object hides
    // everything under it.
    void VisitRoot(GameObject* object) {
        if (!object->activeSelf()) return;
        if (const Canvas* canvas = Enabled(PartsOf(object).canvas)) {
            VisitState state;
            state.geometry = canvas->ScreenGeometry();
            state.canvasScale = state.geometry.scale.x;
            passes_.push_back({canvas->sortingOrder, {}});
            Visit(object, state, passes_.size() - 1, true);
            return;
        }
        for (Transform* child : object->transform()->children()) VisitRoot(child->gameObject());
    }

    // Sorts indices instead of the passes. The sort is stable, so equal orders keep the order in
    // which the passes were opened: orders 0, 5, 0 come out as passes 0, 2, 1. The elements are
    // moved out, so call this once, after all visits.
    std::vector<UiElement> Finish() {
        std::vector<std::size_t> order(passes_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return passes_[a].order < passes_[b].order; });
        std::size_t total = 0;
        for (const Pass& pass : passes_) total += pass.elements.size();
        std::vector<UiElement> out;
        out.reserve(total);
        for (std::size_t i : order) {
            for (UiElement& e : passes_[i].elements) out.push_back(std::move(e));
        }
        return out;
    }

  private:
    void Visit(GameObject* object, VisitState state, std::size_t pass, bool geometryKnown) {
        // A root canvas already has its geometry from ScreenGeometry. Other objects are placed
        // within their parent's geometry, and one without a RectTransform keeps the parent's
        // unchanged.
        if (!geometryKnown) {
            if (const auto* rect = dynamic_cast<const RectTransform*>(object->transform())) {
                state.geometry = ChildGeometry(state.geometry, *rect);
            }
        }
        const UiParts& parts = PartsOf(object);
        for (const CanvasGroup* group : parts.groups) {
            if (!group->enabled()) continue;
            // Groups multiply down the tree: 0.5 under 0.5 gives 0.25. One that ignores its
            // parents restarts from its own values, which is also the sole way for raycast
            // blocking to come back on below a group that turned it off.
            if (group->ignoreParentGroups) {
                state.alpha = group->alpha;
                state.blocksRaycasts = group->blocksRaycasts;
            } else {
                state.alpha *= group->alpha;
                state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
            }
        }
        const Rect screenRect = state.geometry.ScreenRect(screenHeight_);
        const Mask* mask = Enabled(parts.mask);
        for (Graphic* graphic : parts.graphics) {
            if (!graphic->enabled()) continue;
            // Culling skips the graphic but not the object's children, which are still visited
            // because they may lie outside this rectangle.
            if (state.clipped && !Overlaps(screenRect, state.clip)) continue;
            if (!Overlaps(screenRect,
                          {0, 0, static_cast<int>(screenWidth_), static_cast<int>(screenHeight_)}))
                continue;
            UiElement e;
            e.graphic = graphic;
            e.context.geometry = state.geometry;
            e.context.screenRect = screenRect;
            e.context.alpha = state.alpha;
            e.context.canvasScale = state.canvasScale;
            e.context.clipped = state.clipped;
            e.context.clip = state.clip;
            e.blocksRaycasts = state.blocksRaycasts;
            // A mask's hidden graphic stays in the list, marked as not drawn, so it can still be
            // considered for pointer hits.
            e.drawn = !(mask && !mask->showMaskGraphic);
            passes_[pass].elements.push_back(e);
        }
        // The clip is narrowed after the object's own graphics were added, so it limits
        // descendants only. Nested clips intersect, so an inner one can never widen an outer one.
        if (mask || Enabled(parts.rectMask) || IsScrollViewport(object, parts)) {
            const ClipRect own = ToClip(screenRect);
            state.clip = state.clipped ? Intersect(state.clip, own) : own;
            state.clipped = true;
        }
        for (Transform* child : object->transform()->children()) {
            GameObject* childObject = child->gameObject();
            if (!childObject->activeSelf()) continue;
            // A nested canvas that overrides sorting gets its own pass but still inherits
            // geometry, alpha and clip. Later siblings carry on in the current pass.
            if (const Canvas* nested = Enabled(PartsOf(childObject).canvas);
                nested && nested->overrideSorting) {
                passes_.push_back({nested->sortingOrder, {}});
                Visit(childObject, state, passes_.size() - 1, false);
            } else {
                Visit(childObject, state, pass, false);
            }
        }
    }

    float screenWidth_;
    float screenHeight_;
    std::vector<Pass> passes_;
};

}  // namespace

// Both hooks capture this, so the system must live as long as the runtime runs them.
UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime), events_(std::make_unique<EventSystem>(*this)) {
    runtime.AddFrameHook(FramePhase::Input, [this] {
        InputState& input = InputState::Of(runtime_);
        // BeginFrame must come before the pointer events are read. Keys are processed even in
        // frames without pointer events.
        input.BeginFrame();
        if (!input.pointerEvents().empty()) events_->Process(input.pointerEvents());
        events_->ProcessKeys(input);
    });
    runtime.AddFrameHook(FramePhase::LateUpdate, [this] {
        UpdateLayout();
        events_->ReviewFocus();
    });
}

// Defined here because the header only forward-declares EventSystem, and destroying the unique_ptr
// needs the complete type.
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Of(Runtime& runtime) {
    return runtime.Extension<UiSystem>();
}

UiSystem& UiSystem::Current() {
    return Of(Runtime::Current());
}

// Signing in twice leaves one entry, so a single Unregister removes it.
void UiSystem::Register(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

void UiSystem::Register(ScrollRect* scroll) {
    if (std::find(scrollViews_.begin(), scrollViews_.end(), scroll) == scrollViews_.end()) {
        scrollViews_.push_back(scroll);
    }
}

void UiSystem::Unregister(ScrollRect* scroll) {
    std::erase(scrollViews_, scroll);
}

void UiSystem::UpdateLayout() {
    // Copies: layout code may enable or disable widgets.
    const std::vector<Canvas*> canvases = canvases_;
    for (Canvas* canvas : canvases) {
        if (canvas->gameObject()->destroyPending() || !canvas->isRootCanvas()) continue;
        if (auto* rect = dynamic_cast<RectTransform*>(canvas->transform())) {
            // The root canvas covers the screen; keep its own fields saying so.
            const UiGeometry g = canvas->ScreenGeometry();
            rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
            rect->anchoredPosition = {0, 0};
            rect->sizeDelta = g.size;
            RunLayout(*rect);
        }
    }
    // Scroll views are clamped after all root canvases are laid out, so the clamp sees final
    // sizes.
    const std::vector<ScrollRect*> scrollViews = scrollViews_;
    for (ScrollRect* scroll : scrollViews) scroll->ClampContent();
}

const std::vector<UiElement>& UiSystem::Collect() {
    // Lays out again so that changes made since the late update are included. The returned
    // reference is to elements_, which the next call overwrites.
    UpdateLayout();
    const ScreenState& screen = runtime_.screen();
    Collector collector(static_cast<float>(screen.width), static_cast<float>(screen.height));
    for (GameObject* root : runtime_.world().roots()) {
        if (!root->destroyPending()) collector.VisitRoot(root);
    }
    elements_ = collector.Finish();
    return elements_;
}

void UiSystem::BuildDrawList(DrawList& out) {
    const ScreenState& screen = runtime_.screen();
    // Every field is set: a display may hand in the list of an earlier frame to keep its storage.
    out.commands.clear();
    out.width = screen.width;
    out.height = screen.height;
    out.clear = DrawList{}.clear;
    for (const UiElement& e : Collect()) {
        if (e.drawn) e.graphic->Emit(e.context, out);
    }
    // Added last so that it lies over all the graphics.
    if (events_->focusRingVisible()) AddFocusRing(out);
}

// A ring around the widget with the keyboard focus, over everything, a few pixels outside it.
void UiSystem::AddFocusRing(DrawList& out) const {
    // Call this only while the focus ring is visible, as selected() is dereferenced without a null
    // check.
    const auto* rect = dynamic_cast<const RectTransform*>(events_->selected()->transform());
    if (!rect) return;
    const Rect r = rect->screenRect();
    // The shorter screen side sets the scale, never below 1: 1080 by 1920 gives 2, so gap and
    // width are 6 pixels each and the ring starts 12 pixels outside the widget.
    const float scale = std::max(1.0f, static_cast<float>(std::min(out.width, out.height)) / 540.0f);
    const float gap = std::round(3 * scale), width = std::round(3 * scale);
    const Rect outer{r.x - gap - width, r.y - gap - width, r.width + 2 * (gap + width),
                     r.height + 2 * (gap + width)};
    const Color color{1.0f, 0.84f, 0.28f, 1};
    auto fill = [&](Rect part) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Fill;
        c.dst = part;
        c.color = color;
        out.commands.push_back(c);
    };
    fill({outer.x, outer.y, outer.width, width});
    fill({outer.x, outer.y + outer.height - width, outer.width, width});
    // The side bars are shortened by one width at each end, since the top and bottom bars already
    // cover the corners.
    fill({outer.x, outer.y + width, width, outer.height - 2 * width});
    fill({outer.x + outer.width - width, outer.y + width, width, outer.height - 2 * width});
}

}  // namespace engine
