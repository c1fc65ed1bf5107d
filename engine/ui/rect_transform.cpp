/*
 * Turns anchors, pivot, anchored position and size delta into positions and sizes, and back again
 * for the setters. The getters store no result: each asks ComputeGeometry, which climbs the
 * parents to a root canvas or a parentless transform and applies ChildGeometry on the way back
 * down. A change to a rect or its ancestors therefore shows in the next query, at the cost of
 * another climb. Geometry is kept with y up, and only the screen conversions flip it to a top-left
 * origin.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {
// Describes a property backed by a getter and setter instead of a stored member, so reflection
// goes through the same arithmetic as code does.
FieldInfo OffsetField(const char* name, Vector2 (RectTransform::*get)() const,
                      void (RectTransform::*set)(Vector2)) {
    FieldInfo f;
    f.name = name;
    f.kind = FieldKind::Vector2;
    f.type = &typeid(Vector2);
    f.typeName = "Vector2";
    f.get = [get](const void* o) -> std::any { return (static_cast<const RectTransform*>(o)->*get)(); };
    f.set = [set, field = std::string(name)](void* o, const std::any& value) {
        // The pointer form of any_cast yields null on a type mismatch, so the error can name the
        // field and the object is left unchanged.
        const auto* typed = std::any_cast<Vector2>(&value);
        if (!typed) throw ReflectError("field '" + field + "' holds Vector2");
        (static_cast<RectTransform*>(o)->*set)(*typed);
    };
    f.read = [set](void* o, const Json& j, FieldContext* c) {
        Vector2 v;
        FieldTraits<Vector2>::Read(v, j, c);
        (static_cast<RectTransform*>(o)->*set)(v);
    };
    f.write = [get](const void* o, FieldContext* c) {
        return FieldTraits<Vector2>::Write((static_cast<const RectTransform*>(o)->*get)(), c);
    };
    return f;
}

float ScreenHeight() {
    Runtime* runtime = Runtime::TryCurrent();
    // Without a current runtime the height is 0, and screen rects come out with y = -(yUp + h).
    return runtime ? static_cast<float>(runtime->screen().height) : 0.0f;
}
}  // namespace

// offsetMin and offsetMax are not stored: they are views of the anchored position and size,
// read after them so that a template may give either form.
const TypeInfo& RectTransform::Reflection() {
    // Built once, on the first call, and shared by later ones.
    static const TypeInfo info =
        MakeTypeInfo("RectTransform", &Transform::Reflection(),
                     {MakeField<RectTransform>("anchorMin", &RectTransform::anchorMin),
                      MakeField<RectTransform>("anchorMax", &RectTransform::anchorMax),
                      MakeField<RectTransform>("pivot", &RectTransform::pivot),
                      MakeField<RectTransform>("anchoredPosition", &RectTransform::anchoredPosition),
                      MakeField<RectTransform>("sizeDelta", &RectTransform::sizeDelta),
                      OffsetField("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin),
                      OffsetField("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax)});
    return info;
}

Rect UiGeometry::ScreenRect(float screenHeight) const {
    const Vector2 min = LocalMin();
    const float x = origin.x + scale.x * min.x;
    const float yUp = origin.y + scale.y * min.y;
    const float w = scale.x * size.x;
    const float h = scale.y * size.y;
    // The top edge becomes y: on a 600 high screen, a bottom at 80 and a height of 40 give 600 -
    // 120 = 480.
    return {x, screenHeight - (yUp + h), w, h};
}

Vector2 UiGeometry::ScreenToLocal(Vector2 screen, float screenHeight) const {
    const float yUp = screenHeight - screen.y;
    // Undoes the flip and the scale, giving a point relative to the pivot. An axis scaled to 0
    // yields 0 instead of a division by zero.
    return {scale.x != 0 ? (screen.x - origin.x) / scale.x : 0,
            scale.y != 0 ? (yUp - origin.y) / scale.y : 0};
}

Vector2 RectTransform::offsetMin() const {
    // Distance from the lower-left corner of the anchor box to that of the rect. Position 10, size
    // delta 100 and pivot 0.5 give -40 here and 60 from offsetMax.
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
            anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower-left corner and keeps offsetMax. From position 10, size delta 100 and pivot 0.5,
// setting -20 shifts by 20: the size delta becomes 80, the position 20, and offsetMax stays 60.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 shift = value - offsetMin();
    sizeDelta = sizeDelta - shift;
    anchoredPosition = anchoredPosition + Vector2{shift.x * (1 - pivot.x), shift.y * (1 - pivot.y)};
}

// The counterpart keeps offsetMin, so a template that gives both offsets gets both, in either
// order.
void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 shift = value - offsetMax();
    sizeDelta = sizeDelta + shift;
    anchoredPosition = anchoredPosition + Vector2{shift.x * pivot.x, shift.y * pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Transform* p = parent();
    // Without a parent the size is zero, so sizeDelta becomes the requested size itself.
    const Vector2 parentSize = p ? ComputeGeometry(p).size : Vector2{};
    if (axis == Axis::Horizontal) {
        // Takes off what the anchors already supply: 250 wide with anchors 0.25 to 0.75 in a
        // parent of 400 stores 50. The anchored position is untouched, so the rect grows about its
        // pivot.
        sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    } else {
        sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
    }
}

// The pivot and local scale are kept, so a scaled rect covers the parent only before its scale is
// applied.
void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

// In the rect's own unscaled units, relative to its pivot, unlike screenRect.
Rect RectTransform::rect() const {
    const UiGeometry g = geometry();
    const Vector2 min = g.LocalMin();
    return {min.x, min.y, g.size.x, g.size.y};
}

Vector2 RectTransform::size() const {
    return geometry().size;
}

UiGeometry RectTransform::geometry() const {
    return ComputeGeometry(this);
}

Rect RectTransform::screenRect() const {
    return geometry().ScreenRect(ScreenHeight());
}

void RectTransform::DumpState(Json& out) const {
    const Rect r = screenRect();
    out["anchoredPosition"] = Json::array({anchoredPosition.x, anchoredPosition.y});
    out["scale"] = Json::array({localScale.x, localScale.y, localScale.z});
    // This rect is in screen pixels with y down, whereas the anchored position above is in the
    // parent's units with y up.
    out["rect"] = Json::array({r.x, r.y, r.width, r.height});
}

UiGeometry ChildGeometry(const UiGeometry& parent, const RectTransform& child) {
    const Vector2 parentMin = parent.LocalMin();
    const Vector2 boxMin{parentMin.x + child.anchorMin.x * parent.size.x,
                         parentMin.y + child.anchorMin.y * parent.size.y};
    const Vector2 boxSpan{(child.anchorMax.x - child.anchorMin.x) * parent.size.x,
                          (child.anchorMax.y - child.anchorMin.y) * parent.size.y};
    // The pivot's place in the parent's units: the same fraction of the anchor box, moved by the
    // anchored position. A parentMin.x of -200, parent width 400, both anchors at 0.5 and a
    // position of 30 give 30.
    const Vector2 pivotAt{boxMin.x + boxSpan.x * child.pivot.x + child.anchoredPosition.x,
                          boxMin.y + boxSpan.y * child.pivot.y + child.anchoredPosition.y};
    UiGeometry g;
    // Only the parent's scale applies to the position; the child's own scale enters below, so it
    // acts about the child's pivot.
    g.origin = {parent.origin.x + parent.scale.x * pivotAt.x, parent.origin.y + parent.scale.y * pivotAt.y};
    g.scale = {parent.scale.x * child.localScale.x, parent.scale.y * child.localScale.y};
    // Size stays unscaled, and g.scale carries the factor to pixels.
    g.size = {boxSpan.x + child.sizeDelta.x, boxSpan.y + child.sizeDelta.y};
    g.pivot = child.pivot;
    return g;
}

UiGeometry ComputeGeometry(const Transform* transform) {
    if (!transform) return {};
    // A root canvas ends the climb with its screen geometry, whatever its own anchors and size
    // delta say.
    if (const Canvas* canvas = PartsOf(transform->gameObject()).canvas; canvas && canvas->isRootCanvas()) {
        return canvas->ScreenGeometry();
    }
    const auto* rect = dynamic_cast<const RectTransform*>(transform);
    if (!transform->parent()) {
        // A rect outside any canvas: placed at its own position, one pixel a unit.
        UiGeometry g;
        if (rect) {
            g.origin = rect->anchoredPosition;
            g.size = rect->sizeDelta;
            g.pivot = rect->pivot;
            g.scale = {rect->localScale.x, rect->localScale.y};
        }
        return g;
    }
    const UiGeometry parent = ComputeGeometry(transform->parent());
    // A plain Transform passes its parent's geometry on unchanged, so rects below it are anchored
    // to the nearest rect above.
    return rect ? ChildGeometry(parent, *rect) : parent;
}

}  // namespace engine
