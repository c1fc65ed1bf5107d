/*
 * Starts tweens of UI properties by giving the current runtime's tween manager a getter, a setter,
 * an end value and a duration. The target pointer goes along as the key KillTweens uses later. The
 * target's alive token goes with it because the getter and setter capture only a raw pointer,
 * which does not keep the target alive.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {
// Looked up on each call instead of cached, so a tween lands on whichever runtime is current when
// it starts.
TweenManager& Tweens() {
    return Runtime::Current().tweens();
}
}  // namespace

TweenHandle DOFade(CanvasGroup* group, float to, float duration) {
    return Tweens().To<float>(
        group, group->aliveToken(), [group] { return group->alpha; }, [group](float a) { group->alpha = a; },
        to, duration);
}

TweenHandle DOFade(Graphic* graphic, float to, float duration) {
    // Only the alpha channel is read and written, so red, green and blue keep whatever other code
    // sets.
    return Tweens().To<float>(
        graphic, graphic->aliveToken(), [graphic] { return graphic->color.a; },
        [graphic](float a) { graphic->color.a = a; }, to, duration);
}

TweenHandle DOColor(Graphic* graphic, Color to, float duration) {
    return Tweens().To<Color>(
        graphic, graphic->aliveToken(), [graphic] { return graphic->color; },
        [graphic](Color c) { graphic->color = c; }, to, duration);
}

TweenHandle DOScale(Transform* transform, Vector3 to, float duration) {
    return Tweens().To<Vector3>(
        transform, transform->aliveToken(), [transform] { return transform->localScale; },
        [transform](Vector3 s) { transform->localScale = s; }, to, duration);
}

TweenHandle DOAnchorPos(RectTransform* rect, Vector2 to, float duration) {
    return Tweens().To<Vector2>(
        rect, rect->aliveToken(), [rect] { return rect->anchoredPosition; },
        [rect](Vector2 p) { rect->anchoredPosition = p; }, to, duration);
}

int KillTweens(const void* target) {
    return Tweens().Kill(target);
}

}  // namespace engine
