#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Selectable;
class UiSystem;

// A widget the keyboard focus can go to, with where it is on screen.
struct FocusCandidate {
    Selectable* selectable = nullptr;
    Rect rect;  // screen pixels, origin top left
};

// Every widget the keyboard can reach now, in reading order (rows top to bottom, each row left
// to right): active, interactable, and not covered by something in front of it at its centre
// (a dialog's scrim, a full-screen ad). A widget scrolled out of its list's view still counts,
// so the keyboard can scroll the list to it.
std::vector<FocusCandidate> FocusCandidates(UiSystem& ui);

enum class FocusDirection { Up, Down, Left, Right };

// The index of the candidate after (or before) `current` in reading order, wrapping around;
// the first (or last) when `current` is none of them.
std::size_t NextInReadingOrder(const std::vector<FocusCandidate>& candidates, const Selectable* current,
                               bool backwards);
// The candidate nearest to `from` in the direction (closer across the direction counts
// double), or nothing when none lies that way.
std::optional<std::size_t> NearestInDirection(const std::vector<FocusCandidate>& candidates, const Rect& from,
                                              FocusDirection direction);

}  // namespace engine
