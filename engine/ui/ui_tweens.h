#pragma once

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class Transform;

// Tweens of UI properties on the current runtime's tween manager. Each tween dies with its
// target (it watches the target's liveness) and is killed by KillTweens(target).
TweenHandle DOFade(CanvasGroup* group, float to, float duration);
TweenHandle DOFade(Graphic* graphic, float to, float duration);
TweenHandle DOColor(Graphic* graphic, Color to, float duration);
TweenHandle DOScale(Transform* transform, Vector3 to, float duration);
TweenHandle DOAnchorPos(RectTransform* rect, Vector2 to, float duration);

// Kills every tween of `target` without completing it; returns how many there were.
int KillTweens(const void* target);

}  // namespace engine
