/*
 * Holds what drawable UI elements share: the final tint and a draw command prefilled with
 * destination, colour and clipping.
 */
#include "engine/ui/graphic.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

// Alpha multiplies four factors: 0.5 authored, 0.5 transition alpha and 1 for the others give
// 0.25.
Color Graphic::FinalColor(float alpha) const {
    return {color.r * transitionColor_.r, color.g * transitionColor_.g, color.b * transitionColor_.b,
            color.a * transitionColor_.a * transitionAlpha_ * alpha};
}

void Graphic::DumpState(Json& out) const {
    Behaviour::DumpState(out);
    out["color"] = Json::array({color.r, color.g, color.b, color.a});
}

DrawCommand Graphic::Command(DrawCommand::Kind kind, const GraphicDrawContext& context, Rect dst,
                             Color color) {
    DrawCommand c;
    c.kind = kind;
    c.dst = dst;
    c.color = color;
    c.clipped = context.clipped;
    c.clip = context.clip;
    return c;
}

}  // namespace engine
