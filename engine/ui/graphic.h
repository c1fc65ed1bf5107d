#pragma once

#include "engine/core/component.h"
#include "engine/render/draw_list.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Everything a graphic needs to draw itself this frame.
struct GraphicDrawContext {
    UiGeometry geometry;
    Rect screenRect;        // pixels, origin top left
    float alpha = 1;        // product of the canvas groups above
    float canvasScale = 1;  // pixels per canvas unit, without local scales
    bool clipped = false;
    ClipRect clip;
};

// Something drawn in a rect: the base of images and text. `color` is the authored tint;
// widgets add their own transition tint on top without touching it.
class Graphic : public Behaviour {
    REFLECT_DERIVED(Graphic, Behaviour, color, raycastTarget)
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;

    // Adds this graphic's draw commands.
    virtual void Emit(const GraphicDrawContext& context, DrawList& out) const = 0;
    // Natural size in canvas units along an axis (sprite size, text extent); 0 when none.
    virtual float PreferredSize(Axis axis) const {
        (void)axis;
        return 0;
    }

    // Set by widgets (pressed and disabled tints, a toggle's check mark).
    void SetTransitionColor(Color tint) { transitionColor_ = tint; }
    void SetTransitionAlpha(float alpha) { transitionAlpha_ = alpha; }
    Color transitionColor() const { return transitionColor_; }
    // color x transition tint x transition alpha x `alpha`.
    Color FinalColor(float alpha) const;

    // "color" as [r, g, b, a] beside the plain fields.
    void DumpState(Json& out) const override;

  protected:
    static DrawCommand Command(DrawCommand::Kind kind, const GraphicDrawContext& context, Rect dst,
                               Color color);

  private:
    Color transitionColor_ = Color::White();
    float transitionAlpha_ = 1;
};

}  // namespace engine
