/*
 * Turns pointer and key input into calls on the handler interfaces of UI components. Pointer
 * events are hit-tested against the collected elements, and the hit object's parents are climbed
 * until one has a matching handler. A press keeps its state in data_ from Down through Move to Up,
 * which decides between click and drag. Hover follows the last pointer position of a batch, while
 * keyboard focus moves separately through MoveFocus, with ringVisible_ recording whether it should
 * be shown.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/focus_navigation.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Components that are not Behaviours have no enabled flag, so for them only the object's activity
// counts.
bool Receives(const Component& c) {
    if (const auto* b = dynamic_cast<const Behaviour*>(&c)) return b->isActiveAndEnabled();
    return c.gameObject()->activeInHierarchy();
}

// A disabled handler does not count, which lets the climb in HandlerObject go on to a parent
// instead of stopping at a widget that is switched off.
template <class Handler>
bool HasHandler(const GameObject* object) {
    for (const auto& c : object->components()) {
        if (dynamic_cast<Handler*>(c.get()) && Receives(*c)) return true;
    }
    return false;
}

// The first object from `start` up its parents with an enabled handler of the kind.
template <class Handler>
GameObject* HandlerObject(GameObject* start) {
    for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent()) {
        if (HasHandler<Handler>(t->gameObject())) return t->gameObject();
    }
    return nullptr;
}

// Calls every enabled handler of the kind on `object`. A handler that throws is logged and
// the others still run. Returns whether any handler ran.
template <class Handler, class Call>
bool Execute(GameObject* object, Call call) {
    if (!object) return false;
    // Handlers are gathered before the first call because a call may add or destroy components,
    // which would upset a loop running over components() itself.
    std::vector<std::pair<Handler*, std::weak_ptr<const void>>> handlers;
    for (const auto& c : object->components()) {
        if (auto* h = dynamic_cast<Handler*>(c.get()); h && Receives(*c))
            handlers.emplace_back(h, c->aliveToken());
    }
    for (auto& [handler, alive] : handlers) {
        // An earlier handler in this round may have destroyed this one; the token tells without
        // touching the dead pointer.
        if (alive.expired()) continue;
        try {
            call(*handler);
        } catch (const std::exception& e) {
            LogError("pointer handler on '" + object->path() + "' failed: " + e.what());
        }
    }
    return !handlers.empty();
}

}  // namespace

EventSystem::EventSystem(UiSystem& ui) : ui_(ui) {}

EventSystem& EventSystem::current() {
    return UiSystem::Current().eventSystem();
}

// Walks the elements from last to first, so the front of the result is what TopObject takes as the
// top one. With respectClip false, parts cut off by a clip area are hit as well, which Covered
// relies on.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p, bool respectClip) {
    std::vector<RaycastResult> hits;
    const auto& elements = ui_.Collect();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const UiElement& e = *it;
        if (!e.graphic->raycastTarget || !e.blocksRaycasts) continue;
        if (!e.context.screenRect.Contains(p)) continue;
        if (respectClip && e.context.clipped) {
            const Rect clip{static_cast<float>(e.context.clip.x), static_cast<float>(e.context.clip.y),
                            static_cast<float>(e.context.clip.width),
                            static_cast<float>(e.context.clip.height)};
            if (!clip.Contains(p)) continue;
        }
        hits.push_back({e.graphic->gameObject(), e.graphic});
    }
    return hits;
}

bool EventSystem::IsPointerOverGameObject() {
    return !RaycastAll(InputState::Of(ui_.runtime()).pointerPosition()).empty();
}

GameObject* EventSystem::pressedObject() const {
    return pressed_ ? data_.pointerPress.get() : nullptr;
}

GameObject* EventSystem::TopObject(Vector2 position) {
    auto hits = RaycastAll(position);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

void EventSystem::Process(const std::vector<PointerEvent>& events) {
    // Wheel events leave this unset, so a batch holding nothing but wheel turns does not touch the
    // hover state.
    std::optional<Vector2> last;
    for (const PointerEvent& e : events) {
        Handle(e);
        if (e.type != PointerEvent::Type::Wheel) last = e.position;
    }
    if (last) UpdateHover(*last);  // once a frame: a window sends many moves
}

void EventSystem::Handle(const PointerEvent& e) {
    // Pressing hides the focus ring but leaves the selected object as it is.
    if (e.type == PointerEvent::Type::Down) ringVisible_ = false;
    switch (e.type) {
        case PointerEvent::Type::Down:
            Down(e.position);
            break;
        case PointerEvent::Type::Move:
            Move(e.position);
            break;
        case PointerEvent::Type::Up:
            Up(e.position);
            break;
        case PointerEvent::Type::Wheel:
            Wheel(e.position, e.wheel);
            break;
    }
}

void EventSystem::Down(Vector2 position) {
    if (pressed_) Up(data_.position);  // a lost release: finish the old press first
    data_ = PointerEventData{};
    data_.position = position;
    data_.pressPosition = position;
    data_.eligibleForClick = true;
    pressed_ = true;

    GameObject* hit = TopObject(position);
    GameObject* press = HandlerObject<IPointerDownHandler>(hit);
    // The nearest press handler wins even if a click handler sits closer to the hit. Only without
    // one is a click handler remembered, so that Up can still match the release to it.
    if (press) {
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    } else {
        press = HandlerObject<IPointerClickHandler>(hit);
    }
    // Stored after the press handlers ran, so they still see an empty pointerPress.
    data_.pointerPress = press;
    GameObject* drag = HandlerObject<IDragHandler>(hit);
    data_.pointerDrag = drag;
    // The drag target hears of the press at once, before any movement and before the threshold
    // test in Move.
    if (drag) {
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
    }
}

void EventSystem::Move(Vector2 position) {
    // The delta covers the step since the last event, not the distance from the press. The
    // position is kept up to date even with nothing pressed.
    data_.delta = position - data_.position;
    data_.position = position;
    if (!pressed_) return;
    GameObject* drag = data_.pointerDrag.get();
    if (!drag) return;
    if (!data_.dragging) {
        const Vector2 moved = position - data_.pressPosition;
        const float distance = std::sqrt(moved.x * moved.x + moved.y * moved.y);
        // Measured in a straight line from the press point: with a threshold of 10, a move of (6,
        // 8) is exactly 10 long and starts the drag, while (6, 7) does not.
        if (data_.useDragThreshold && distance < pixelDragThreshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        // Set after OnBeginDrag, whose handlers therefore still see dragging as false. The same
        // event then goes on to OnDrag below.
        data_.dragging = true;
        GameObject* press = data_.pointerPress.get();
        if (press && press != drag) {
            // Dragging something else (a list under a button): the button lets go, no click.
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
            data_.pointerPress = nullptr;
        }
        // When one object takes both press and drag, the click stays possible, and a release over
        // it still clicks after dragging.
        if (press != drag) data_.eligibleForClick = false;
    }
    // Fetched again because the begin-drag and pointer-up handlers may have destroyed the target.
    if (GameObject* still = data_.pointerDrag.get()) {
        Execute<IDragHandler>(still, [&](IDragHandler& h) { h.OnDrag(data_); });
    }
}

void EventSystem::Up(Vector2 position) {
    if (!pressed_) return;
    // Plays the last stretch of travel as a move first, so a quick flick whose only movement
    // arrives with the release can still begin a drag and lose its click.
    if (position.x != data_.position.x || position.y != data_.position.y) Move(position);
    data_.delta = {};
    GameObject* press = data_.pointerPress.get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    GameObject* releasedOver = HandlerObject<IPointerClickHandler>(TopObject(position));
    // Read again after OnPointerUp, which may have destroyed the pressed object. The release
    // climbs to a click handler just as the press did, so letting go over a button's label counts
    // as the button.
    press = data_.pointerPress.get();
    if (press && releasedOver == press && data_.eligibleForClick) {
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    if (data_.dragging) {
        if (GameObject* drag = data_.pointerDrag.get()) {
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
        }
    }
    // The press is cleared only after pointer-up, click and end-drag have run, so pressedObject()
    // still answers inside those handlers.
    pressed_ = false;
    data_.dragging = false;
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
}

// ---- hover and keyboard focus ------------------------------------------------------------

namespace {
Selectable* SelectableOf(GameObject* object) {
    return object ? object->GetComponent<Selectable>() : nullptr;
}
}  // namespace

// The nearest active Selectable at or above the top object is hovered, so moving between children
// of one widget changes nothing. The old widget is told before the new one.
void EventSystem::UpdateHover(Vector2 position) {
    GameObject* over = nullptr;
    GameObject* top = TopObject(position);
    for (Transform* t = top ? top->transform() : nullptr; t; t = t->parent()) {
        if (Selectable* s = SelectableOf(t->gameObject()); s && s->isActiveAndEnabled()) {
            over = t->gameObject();
            break;
        }
    }
    GameObject* was = hovered_.get();
    if (was == over) return;
    if (Selectable* s = SelectableOf(was)) s->SetHovered(false);
    hovered_ = over;
    if (Selectable* s = SelectableOf(over)) s->SetHovered(true);
}

// Leaves ringVisible_ alone, so callers decide about the ring. Moving to the object already
// focused does nothing, and null just clears the focus.
void EventSystem::MoveFocus(GameObject* to) {
    GameObject* was = selected_.get();
    if (was == to) return;
    if (Selectable* s = SelectableOf(was)) s->SetFocused(false);
    selected_ = to;
    if (Selectable* s = SelectableOf(to)) s->SetFocused(true);
}

void EventSystem::SetSelected(GameObject* object, bool showRing) {
    MoveFocus(object);
    ringVisible_ = showRing && object;
    // A widget in a list scrolled out of view comes into view.
    const auto* rect = object ? dynamic_cast<const RectTransform*>(object->transform()) : nullptr;
    // Only the nearest enabled ScrollRect is scrolled; any further out stay where they are.
    for (Transform* t = rect ? object->transform()->parent() : nullptr; t; t = t->parent()) {
        if (auto* scroll = t->gameObject()->GetComponent<ScrollRect>();
            scroll && scroll->isActiveAndEnabled()) {
            scroll->ScrollIntoView(rect->screenRect());
            break;
        }
    }
}

bool EventSystem::Covered(GameObject* object) {
    const auto* rect = dynamic_cast<const RectTransform*>(object->transform());
    if (!rect) return false;
    const Rect r = rect->screenRect();
    // Tests just the centre: a rect at (100, 200) sized 80 x 40 is probed at (140, 220). Clipping
    // is ignored so that a widget scrolled out of view can still find itself there and is not
    // mistaken for covered.
    const auto hits = RaycastAll({r.x + r.width / 2, r.y + r.height / 2}, false);
    if (hits.empty()) return false;
    for (const Transform* t = hits.front().gameObject->transform(); t; t = t->parent()) {
        // A hit on the widget itself or on one of its children means it is not covered.
        if (t->gameObject() == object) return false;
    }
    return true;
}

// Takes the focus from a widget that is hidden or covered, and gives it back once the cover is
// gone. When a dialog opens over a focused button, the button waits in covered_ along with its
// ring state; after the dialog closes it regains both, unless something else holds the focus by
// then.
void EventSystem::ReviewFocus() {
    if (GameObject* current = selected_.get()) {
        if (!current->activeInHierarchy()) {
            MoveFocus(nullptr);
        } else if (Covered(current)) {
            covered_ = current;
            coveredRing_ = ringVisible_;
            MoveFocus(nullptr);
        }
    }
    GameObject* waiting = covered_.get();
    if (!waiting || selected_) return;
    if (!waiting->activeInHierarchy()) {
        covered_ = nullptr;  // hidden while covered (another tab): nothing to go back to
    } else if (!Covered(waiting)) {
        covered_ = nullptr;
        MoveFocus(waiting);
        ringVisible_ = coveredRing_;
    }
}

void EventSystem::ProcessKeys(const InputState& input) {
    // A text field with the keyboard takes the keys (Enter, the arrows) and the text itself.
    if (InputField::KeysTaken()) return;
    // A focused widget that went away since the last look loses the focus.
    GameObject* current = selected_.get();
    // Clearing current as well keeps this frame's Enter and text away from the hidden widget.
    if (current && !current->activeInHierarchy()) MoveFocus(current = nullptr);

    const bool tab = input.GetKeyDown(Key::Tab);
    const bool enter = input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::KeypadEnter);
    std::optional<FocusDirection> arrow;
    // Arrows held with Alt or Ctrl do not move the focus. If several go down in one frame, the
    // last test that matches wins, so Right beats Up.
    if (!input.alt() && !input.ctrl()) {
        if (input.GetKeyDown(Key::Up)) arrow = FocusDirection::Up;
        if (input.GetKeyDown(Key::Down)) arrow = FocusDirection::Down;
        if (input.GetKeyDown(Key::Left)) arrow = FocusDirection::Left;
        if (input.GetKeyDown(Key::Right)) arrow = FocusDirection::Right;
    }
    if (tab || arrow || enter) {
        const auto candidates = FocusCandidates(ui_);
        const Selectable* focused = SelectableOf(current);
        // Focus may sit on a widget that is not a candidate at the moment; it then counts as if
        // nothing were focused.
        const bool reachable =
            std::any_of(candidates.begin(), candidates.end(),
                        [focused](const FocusCandidate& c) { return c.selectable == focused; });
        std::optional<std::size_t> next;
        if (!tab && !arrow) {
            // Enter with nothing in reach focused shows where the focus starts (a dialog's
            // first button) instead of acting on something the user cannot see.
            if (!reachable && !candidates.empty()) next = 0;
        } else if (!candidates.empty()) {
            // Without a reachable starting point an arrow has nothing to measure from, so it
            // enters in reading order as Tab does. Shift reverses the order for Tab only.
            if (tab || !reachable) {
                next = NextInReadingOrder(candidates, reachable ? focused : nullptr, tab && input.shift());
            } else {
                const auto* rect = dynamic_cast<const RectTransform*>(current->transform());
                next = NearestInDirection(candidates, rect->screenRect(), *arrow);
            }
        }
        if (next) {
            SetSelected(candidates[*next].selectable->gameObject(), true);
            if (!tab && !arrow) return;  // that Enter only showed the focus
        } else if (current) {
            // With nowhere to go, the key still reveals the ring, as when Enter is pressed on a
            // reachable widget focused by a tap.
            ringVisible_ = true;
        }
        // Picks up the new focus, or drops an unreachable one so that Enter and text do not act on
        // it.
        current = reachable || next ? selected_.get() : nullptr;
    }
    if (current && enter) Execute<ISubmitHandler>(current, [](ISubmitHandler& h) { h.OnSubmit(); });
    if (current && !input.text().empty()) {
        Execute<ITextInputHandler>(current, [&](ITextInputHandler& h) { h.OnTextInput(input.text()); });
    }
}

void EventSystem::Wheel(Vector2 position, Vector2 amount) {
    // Uses its own event data, so scrolling in the middle of a press leaves the drag state in
    // data_ untouched.
    PointerEventData data;
    data.position = position;
    data.scrollDelta = amount;
    GameObject* target = HandlerObject<IScrollHandler>(TopObject(position));
    Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(data); });
}

}  // namespace engine
