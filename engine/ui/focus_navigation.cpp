/*
 * Works out which widgets the keyboard focus can reach and which of them a key moves it to.
 * FocusCandidates builds a fresh list from the collected UI elements, testing each widget's centre
 * with the event system's ray cast, then sorts it into rows. The two pickers below work on such a
 * list alone and return an index into it, so an index is good only for the list it was picked
 * from.
 */
#include "engine/ui/focus_navigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

Vector2 Centre(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Climbs from a graphic to the nearest widget that is active and enabled. A disabled one is passed
// over, so the search can end at a widget further up.
Selectable* SelectableAt(GameObject* object) {
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        if (auto* s = t->gameObject()->GetComponent<Selectable>(); s && s->isActiveAndEnabled()) return s;
    }
    return nullptr;
}

// Counts an object as within itself, since the climb starts at the object and not at its parent.
bool IsWithin(const GameObject* object, const GameObject* ancestor) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject() == ancestor) return true;
    }
    return false;
}

}  // namespace

std::vector<FocusCandidate> FocusCandidates(UiSystem& ui) {
    std::vector<FocusCandidate> found;
    EventSystem& events = ui.eventSystem();
    const std::vector<UiElement> elements = ui.Collect();
    for (const UiElement& e : elements) {
        if (!e.graphic->raycastTarget || !e.blocksRaycasts) continue;
        Selectable* s = SelectableAt(e.graphic->gameObject());
        if (!s || !s->IsInteractable()) continue;
        // A widget with several raycast graphics, such as a background and an icon, turns up once
        // for each of them but may be listed only once.
        if (std::any_of(found.begin(), found.end(),
                        [s](const FocusCandidate& c) { return c.selectable == s; }))
            continue;
        const auto* rect = dynamic_cast<const RectTransform*>(s->transform());
        if (!rect) continue;
        const Rect r = rect->screenRect();
        if (r.width <= 0 || r.height <= 0) continue;
        // Covered at its centre by something in front (clipping aside: a list item scrolled
        // away is still reachable).
        const auto hits = events.RaycastAll(Centre(r), false);
        // The front hit is often a child of the widget, so any object below it counts as the
        // widget itself. The empty test has to come first, because front() needs at least one hit.
        if (hits.empty() || !IsWithin(hits.front().gameObject, s->gameObject())) continue;
        found.push_back({s, r});
    }
    // Reading order: rows by their centres, then left to right within a row.
    std::stable_sort(found.begin(), found.end(), [](const FocusCandidate& a, const FocusCandidate& b) {
        return Centre(a.rect).y < Centre(b.rect).y;
    });
    std::vector<FocusCandidate> ordered;
    for (std::size_t start = 0; start < found.size();) {
        // A row is measured from its topmost centre, not from the previous widget, so a staircase
        // of widgets cannot chain into one row. With a first centre at 100 and a height of 40, a
        // centre at 119 joins the row and one at 120 starts the next.
        const float rowCentre = Centre(found[start].rect).y;
        const float tolerance = found[start].rect.height / 2;
        std::size_t end = start + 1;
        while (end < found.size() && Centre(found[end].rect).y - rowCentre < tolerance) ++end;
        // Being stable, this keeps widgets with equal left edges in their top-to-bottom order.
        std::stable_sort(
            found.begin() + static_cast<std::ptrdiff_t>(start),
            found.begin() + static_cast<std::ptrdiff_t>(end),
            [](const FocusCandidate& a, const FocusCandidate& b) { return a.rect.x < b.rect.x; });
        ordered.insert(ordered.end(), found.begin() + static_cast<std::ptrdiff_t>(start),
                       found.begin() + static_cast<std::ptrdiff_t>(end));
        start = end;
    }
    return ordered;
}

std::size_t NextInReadingOrder(const std::vector<FocusCandidate>& candidates, const Selectable* current,
                               bool backwards) {
    const std::size_t n = candidates.size();
    // This 0 is not a valid index, so callers must check for an empty list themselves.
    if (n == 0) return 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n before taking 1 away keeps the unsigned value from wrapping below zero: with n
        // = 4, going back from 0 gives 3.
        if (candidates[i].selectable == current) return backwards ? (i + n - 1) % n : (i + 1) % n;
    }
    return backwards ? n - 1 : 0;
}

std::optional<std::size_t> NearestInDirection(const std::vector<FocusCandidate>& candidates, const Rect& from,
                                              FocusDirection direction) {
    const Vector2 origin = Centre(from);
    std::optional<std::size_t> best;
    float bestScore = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Vector2 c = Centre(candidates[i].rect);
        const float dx = c.x - origin.x, dy = c.y - origin.y;
        float along = 0, across = 0;
        switch (direction) {
            case FocusDirection::Up:
                // Screen y grows downwards, so a widget higher up has a negative dy.
                along = -dy, across = dx;
                break;
            case FocusDirection::Down:
                along = dy, across = dx;
                break;
            case FocusDirection::Left:
                along = -dx, across = dy;
                break;
            case FocusDirection::Right:
                along = dx, across = dy;
                break;
        }
        if (along < 1) continue;  // not that way (or the widget itself)
        // Going right, a widget 60 along and level scores 60, while one 30 along and 20 off the
        // line scores 70 and loses. On a tie the earlier candidate stays.
        const float score = along + 2 * std::fabs(across);
        if (!best || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace engine
