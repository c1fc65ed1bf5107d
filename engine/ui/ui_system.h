#pragma once

#include <memory>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/ui/graphic.h"

namespace engine {

class Canvas;
class EventSystem;
class Runtime;
class ScrollRect;

// A graphic as it stands this frame: where it is drawn and whether the pointer can hit it.
struct UiElement {
    Graphic* graphic = nullptr;
    GraphicDrawContext context;
    bool blocksRaycasts = true;  // false below a canvas group that lets the pointer through
    bool drawn = true;           // false for a mask's hidden graphic
};

// The UI of one runtime: lays out every canvas after the frame's updates, collects the
// graphics of every canvas in drawing order (by sorting order, then hierarchy order) and
// turns them into draw commands. Owns the runtime's event system.
class UiSystem {
  public:
    explicit UiSystem(Runtime& runtime);
    ~UiSystem();

    static UiSystem& Of(Runtime& runtime);
    static UiSystem& Current();

    // Runs the layout groups and fitters of every active canvas, then clamps scroll views.
    void UpdateLayout();
    // Lays out, then collects every drawable graphic back to front.
    const std::vector<UiElement>& Collect();
    // The frame as draw commands, at the screen's size.
    void BuildDrawList(DrawList& out);

    // Enabled canvases and scroll views sign in and out here (OnEnable / OnDisable).
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    void Register(ScrollRect* scroll);
    void Unregister(ScrollRect* scroll);

    EventSystem& eventSystem() { return *events_; }
    Runtime& runtime() { return runtime_; }

  private:
    void AddFocusRing(DrawList& out) const;

    Runtime& runtime_;
    std::unique_ptr<EventSystem> events_;
    std::vector<UiElement> elements_;
    std::vector<Canvas*> canvases_;
    std::vector<ScrollRect*> scrollViews_;
};

}  // namespace engine
