/*
 * Moves a content rect inside a view by drag, wheel, code or leftover speed, always by changing
 * the content's anchoredPosition. Handlers first place the content freely, then ClampContent
 * measures the gap in screen pixels and pulls it back, and NotifyIfMoved reports the result.
 * Dragging and Update share velocity_: Update samples it while dragging_ is set and spends it as a
 * glide after the drag ends. Screen rects have y down and anchored positions y up, so vertical
 * moves change sign between them.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
// Pixels a wheel notch scrolls at scrollSensitivity 1.
constexpr float kWheelStep = 60;

// Screen pixels per unit of the parent's space, in which anchoredPosition is measured. A zero
// scale becomes 1 because callers divide by it.
Vector2 ParentScale(const RectTransform& rect) {
    const UiGeometry g = ComputeGeometry(rect.parent());
    return {g.scale.x != 0 ? g.scale.x : 1, g.scale.y != 0 ? g.scale.y : 1};
}
}  // namespace

// Null when no viewport is set and this object's own transform is not a RectTransform, so callers
// check the result.
const RectTransform* ScrollRect::View() const {
    if (const RectTransform* v = viewport.get()) return v;
    return dynamic_cast<const RectTransform*>(transform());
}

Vector2 ScrollRect::BoundsOffset() const {
    const RectTransform* c = content.get();
    const RectTransform* v = View();
    if (!c || !v) return {};
    const Rect cr = c->screenRect();
    const Rect vr = v->screenRect();
    // With a view from 0 to 400, content from -700 to 300 leaves a gap of 100 at the end and gives
    // +100; content from 20 to 1020 gives -20.
    auto axisOffset = [](float cMin, float cSize, float vMin, float vSize) {
        if (cSize <= vSize) return vMin - cMin;  // short content sits at the start
        if (cMin > vMin) return vMin - cMin;     // a gap before the content
        const float cMax = cMin + cSize, vMax = vMin + vSize;
        if (cMax < vMax) return vMax - cMax;  // a gap after it
        return 0.0f;
    };
    // An axis that is switched off reports 0, so content placed off bounds along it is left alone.
    return {horizontal ? axisOffset(cr.x, cr.width, vr.x, vr.width) : 0.0f,
            vertical ? axisOffset(cr.y, cr.height, vr.y, vr.height) : 0.0f};
}

// Ignores axes that are switched off, which is why the normalized-position setters switch theirs
// on around the call.
void ScrollRect::MoveContentBy(Vector2 screenDelta) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 scale = ParentScale(*c);
    if (horizontal) c->anchoredPosition.x += screenDelta.x / scale.x;
    if (vertical) c->anchoredPosition.y -= screenDelta.y / scale.y;  // screen y is down, local y is up
}

void ScrollRect::ScrollIntoView(const Rect& r) {
    const RectTransform* v = View();
    if (!v) return;
    const Rect vr = v->screenRect();
    auto axis = [](float rMin, float rSize, float vMin, float vSize) {
        if (rMin < vMin) return vMin - rMin;
        // The larger offset wins, so a rect longer than the view shows its start. In a view from 0
        // to 400, a rect from 350 to 450 moves by -50, but one from 100 to 600 moves by -100
        // rather than -200.
        if (rMin + rSize > vMin + vSize) return std::max(vMin - rMin, vMin + vSize - (rMin + rSize));
        return 0.0f;
    };
    StopMovement();
    MoveContentBy({axis(r.x, r.width, vr.x, vr.width), axis(r.y, r.height, vr.y, vr.height)});
    ClampContent();
}

void ScrollRect::ClampContent() {
    const Vector2 offset = BoundsOffset();
    if (offset.x == 0 && offset.y == 0) return;
    MoveContentBy(offset);
    // Speed ends only on the axis that hit its bound; the other keeps gliding.
    if (offset.x != 0) velocity_.x = 0;
    if (offset.y != 0) velocity_.y = 0;
    NotifyIfMoved();
}

// Does nothing at a position already reported, so several steps of one move may each call it. The
// position is stored before Invoke, so a listener that leads back here without moving the content
// does not trigger a second event.
void ScrollRect::NotifyIfMoved() {
    const RectTransform* c = content.get();
    if (!c || c->anchoredPosition == notifiedPosition_) return;
    notifiedPosition_ = c->anchoredPosition;
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

float ScrollRect::verticalNormalizedPosition() const {
    const RectTransform* c = content.get();
    const RectTransform* v = View();
    if (!c || !v) return 0;
    const Rect cr = c->screenRect(), vr = v->screenRect();
    const float hidden = cr.height - vr.height;
    if (hidden <= 0) return 0;
    // Content 1000 high in a view 400 high hides 600. Scrolled down by 150, its bottom lies 450
    // below the view's bottom, giving 450 / 600 = 0.75.
    return std::clamp(((cr.y + cr.height) - (vr.y + vr.height)) / hidden, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    const RectTransform* c = content.get();
    const RectTransform* v = View();
    if (!c || !v) return;
    const Rect cr = c->screenRect(), vr = v->screenRect();
    const float hidden = cr.height - vr.height;
    if (hidden <= 0) return;
    const float wantedBottom = (vr.y + vr.height) + std::clamp(value, 0.0f, 1.0f) * hidden;
    const bool wasVertical = vertical;
    // MoveContentBy skips a switched-off axis, so the flag is forced on for this one move and then
    // restored; code can thus scroll an axis the user cannot.
    vertical = true;
    MoveContentBy({0, wantedBottom - (cr.y + cr.height)});
    vertical = wasVertical;
    velocity_.y = 0;
    NotifyIfMoved();
}

float ScrollRect::horizontalNormalizedPosition() const {
    const RectTransform* c = content.get();
    const RectTransform* v = View();
    if (!c || !v) return 0;
    const Rect cr = c->screenRect(), vr = v->screenRect();
    const float hidden = cr.width - vr.width;
    if (hidden <= 0) return 0;
    // Runs from 0 at the left end to 1 at the right: content 1000 wide in a view of 400, shifted
    // left by 150, gives 150 / 600 = 0.25.
    return std::clamp((vr.x - cr.x) / hidden, 0.0f, 1.0f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    const RectTransform* c = content.get();
    const RectTransform* v = View();
    if (!c || !v) return;
    const Rect cr = c->screenRect(), vr = v->screenRect();
    const float hidden = cr.width - vr.width;
    if (hidden <= 0) return;
    const float wantedX = vr.x - std::clamp(value, 0.0f, 1.0f) * hidden;
    const bool wasHorizontal = horizontal;
    horizontal = true;
    MoveContentBy({wantedX - cr.x, 0});
    horizontal = wasHorizontal;
    velocity_.x = 0;
    NotifyIfMoved();
}

void ScrollRect::Update() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = static_cast<float>(Runtime::Current().time().unscaledDeltaTime);
    if (dragging_) {
        if (hasLastPosition_ && dt > 0) {
            const Vector2 moved = c->anchoredPosition - lastPosition_;
            // Blends towards the latest speed so one uneven frame does not decide the glide: a
            // 0.02 s frame counts for 0.2, and one of 0.1 s or more replaces the old value.
            velocity_ = Lerp(velocity_, moved * (1 / dt), std::min(dt * 10, 1.0f));
        }
    } else if (inertia && (velocity_.x != 0 || velocity_.y != 0) && dt > 0) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 is 135 after one second.
        velocity_ = velocity_ * std::pow(decelerationRate, dt);
        // Decay alone would not reach zero, so speeds below one unit per second are cut off to end
        // the glide.
        if (std::abs(velocity_.x) < 1) velocity_.x = 0;
        if (std::abs(velocity_.y) < 1) velocity_.y = 0;
        if (horizontal) c->anchoredPosition.x += velocity_.x * dt;
        if (vertical) c->anchoredPosition.y += velocity_.y * dt;
        ClampContent();
        NotifyIfMoved();
        if (velocity_.x != 0 || velocity_.y != 0) FrameRequest::Next();  // still gliding
    } else if (!inertia) {
        velocity_ = {};
    }
    // Recorded when idle too, so the first sample of a drag covers just the movement since the
    // previous update.
    lastPosition_ = c->anchoredPosition;
    hasLastPosition_ = true;
}

void ScrollRect::OnEnable() {
    UiSystem::Of(Runtime::Current()).Register(this);
}

// The runtime may already be gone here, hence TryCurrent. Clearing the drag makes OnDrag ignore
// further events until a new OnBeginDrag.
void ScrollRect::OnDisable() {
    if (Runtime* runtime = Runtime::TryCurrent()) UiSystem::Of(*runtime).Unregister(this);
    dragging_ = false;
    velocity_ = {};
}

// Pressing on gliding content stops it, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* c = content.get();
    if (!c) return;
    dragging_ = true;
    contentStart_ = c->anchoredPosition;
    // From the press, not from where the drag threshold was crossed, so the content moves
    // exactly as far as the pointer did.
    pointerStart_ = data.pressPosition;
}

// Positions the content from the drag's start instead of adding up steps. A pointer that
// overshoots a bound by 50 pixels must therefore come back 50 before the content follows again.
void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* c = content.get();
    if (!c || !dragging_) return;
    const Vector2 scale = ParentScale(*c);
    const Vector2 moved = data.position - pointerStart_;
    if (horizontal) c->anchoredPosition.x = contentStart_.x + moved.x / scale.x;
    if (vertical) c->anchoredPosition.y = contentStart_.y - moved.y / scale.y;
    ClampContent();
    NotifyIfMoved();
}

// velocity_ is kept, as Update glides on from it when inertia is on.
void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    // Wheel away from the user (y > 0) shows what is above.
    MoveContentBy({-data.scrollDelta.x * kWheelStep * scrollSensitivity,
                   data.scrollDelta.y * kWheelStep * scrollSensitivity});
    // A wheel step replaces any glide instead of adding to it.
    velocity_ = {};
    ClampContent();
    NotifyIfMoved();
}

void ScrollRect::DumpState(Json& out) const {
    out["verticalNormalizedPosition"] = verticalNormalizedPosition();
    out["horizontal"] = horizontal;
    out["vertical"] = vertical;
}

}  // namespace engine
