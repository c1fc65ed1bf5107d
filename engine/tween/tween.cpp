#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

namespace engine {

Tween::Tween(const void* target, std::weak_ptr<const void> alive, float duration)
    : target_(target), alive_(std::move(alive)), duration_(duration) {
    // A tween on a target that is already gone never starts.
    active_ = TargetAlive();
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Anything negative means forever; zero repetitions would be a tween that never runs, so it
    // plays once like the default.
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::OnStep(std::function<void()> callback) {
    onStep_ = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

void Tween::Kill() {
    active_ = false;
}

bool Tween::StillRunning() {
    if (!TargetAlive()) active_ = false;
    return active_;
}

void Tween::Invoke(std::function<void()>& slot) {
    if (!slot) return;
    std::function<void()> running = std::move(slot);
    slot = nullptr;
    running();
    // Put it back unless the callback installed a replacement.
    if (!slot) slot = std::move(running);
}

void Tween::Release() {
    active_ = false;
    onStep_ = nullptr;
    onComplete_ = nullptr;
    ReleaseProperty();
}

void Tween::Advance(float dt) {
    if (!StillRunning()) return;
    if (duration_ <= 0) {
        Complete();
        return;
    }
    elapsed_ += std::max(dt, 0.0f);
    if (elapsed_ >= duration_) {
        // A long frame may cross several repetitions at once.
        const double finishedLegs = std::floor(elapsed_ / duration_);
        if (!IsInfinite() && static_cast<double>(leg_) + finishedLegs >= loops_) {
            Complete();
            return;
        }
        elapsed_ = std::fmod(elapsed_, duration_);
        // Forever-loops only need the leg's parity (for Yoyo), which keeps the count from overflowing.
        leg_ = IsInfinite() ? (leg_ + static_cast<std::int64_t>(std::fmod(finishedLegs, 2.0))) % 2
                            : leg_ + static_cast<std::int64_t>(finishedLegs);
    }
    const auto fraction = static_cast<float>(elapsed_ / duration_);
    ApplyProgress(Evaluate(ease_, IsBackwardLeg(leg_) ? 1.0f - fraction : fraction));
    if (!StillRunning()) return;
    Invoke(onStep_);
}

void Tween::ApplyFinal() {
    // Yoyo with an even count finishes on a backward leg, i.e. back on the start value.
    if (loopType_ == LoopType::Yoyo && !IsInfinite() && loops_ % 2 == 0) {
        ApplyStart();
    } else {
        ApplyEnd();
    }
}

void Tween::Complete() {
    ApplyFinal();
    if (!StillRunning()) return;
    Invoke(onStep_);
    if (!StillRunning()) return;
    // Finished before OnComplete runs, so the callback sees the target as no longer tweening
    // and may start a follow-up tween on it.
    active_ = false;
    Invoke(onComplete_);
}

}  // namespace engine
