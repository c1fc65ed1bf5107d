#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace engine {

enum class LoopType {
    Restart,  // every repetition runs from the start value to the end value
    Yoyo,     // repetitions alternate: start -> end, then end -> start, ...
};

class TweenManager;

// One running animation of one property. Created by TweenManager::To and configured with the
// builder setters right after; the manager drives it until it completes or is killed.
class Tween {
  public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    // loops: how many times the run repeats (1 = once, -1 = forever). With Yoyo each repetition
    // is one leg, so an even count ends back on the start value.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Unscaled tweens keep moving while the game's time scale is 0 (pause menus, pulses).
    Tween& SetUnscaled(bool unscaled);
    // Called after every value change, including the final one.
    Tween& OnStep(std::function<void()> callback);
    // Called once, after the final value of the last loop has been set.
    Tween& OnComplete(std::function<void()> callback);

    // Stops the tween where it is. A killed tween never calls back.
    void Kill();
    // False once completed or killed, and as soon as the target's liveness token has expired.
    bool IsActive() const { return active_ && TargetAlive(); }
    const void* target() const { return target_; }

  protected:
    Tween(const void* target, std::weak_ptr<const void> alive, float duration);

    // Sets the property to the start-to-end interpolation at `progress` (may overshoot 0..1).
    virtual void ApplyProgress(float progress) = 0;
    // Sets exactly the start or the end value, free of interpolation rounding.
    virtual void ApplyStart() = 0;
    virtual void ApplyEnd() = 0;
    // Drops the setter so nothing it captured outlives the tween's run.
    virtual void ReleaseProperty() = 0;

    bool TargetAlive() const { return !alive_.expired(); }

  private:
    friend class TweenManager;

    // Moves the clock on by dt and applies the new value, calling back as it goes.
    void Advance(float dt);
    // Sets the final value and calls back OnStep, then OnComplete, unless killed in between.
    void Complete();
    void ApplyFinal();
    bool IsInfinite() const { return loops_ < 0; }
    // Whether the repetition with this index runs end -> start.
    bool IsBackwardLeg(std::int64_t leg) const { return loopType_ == LoopType::Yoyo && leg % 2 == 1; }
    // After user code ran: marks the tween finished if its target has gone meanwhile.
    bool StillRunning();
    // Runs a stored callback from a local move of it, so the callback may replace itself while
    // it runs without destroying the code being executed.
    void Invoke(std::function<void()>& slot);
    // Called by the manager once it has dropped the tween, outside any callback: frees the
    // callbacks and setter, which may hold references back to the tween's owner.
    void Release();

    const void* target_;
    std::weak_ptr<const void> alive_;
    double duration_;
    double elapsed_ = 0;    // time into the current repetition
    std::int64_t leg_ = 0;  // index of the current repetition (parity only when infinite)
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    bool unscaled_ = false;
    bool active_ = true;
    std::function<void()> onStep_;
    std::function<void()> onComplete_;
};

using TweenHandle = std::shared_ptr<Tween>;

// The value types a tween can animate.
template <class T>
concept Tweenable =
    std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3> || std::same_as<T, Color>;

// Owns and drives every running tween. The runtime holds one and updates it once a frame.
class TweenManager {
  public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Animates the property behind get/set from its current value to `end` over `duration`
    // seconds. `alive` expires when the target is destroyed; the tween then dies without touching
    // it. A duration <= 0 jumps to the end on the next Update (loops are ignored then).
    template <Tweenable T>
    TweenHandle To(const void* target, std::weak_ptr<const void> alive,
                   std::function<std::type_identity_t<T>()> get,
                   std::function<void(std::type_identity_t<T>)> set, T end, float duration);

    // Advances every tween by its own clock's delta. Callbacks may create and kill tweens: new
    // ones first move on the next Update, killed ones never call back.
    void Update(float scaledDelta, float unscaledDelta);

    // Kills every tween of `target` without completing it; returns how many were running.
    int Kill(const void* target);

    std::size_t activeCount() const;
    // Whether a running tween moves on the next frame: any unscaled one, and scaled ones while
    // the game clock runs.
    bool Moving(bool gameClockRuns) const;
    bool IsTweening(const void* target) const;

  private:
    TweenHandle Add(TweenHandle tween);
    // Drops finished tweens and lets the ones created during Update join.
    void Sweep();

    std::vector<TweenHandle> tweens_;
    // Tweens created while Update runs; they join tweens_ when it finishes.
    std::vector<TweenHandle> pending_;
    bool updating_ = false;
};

namespace detail {

template <Tweenable T>
class PropertyTween final : public Tween {
  public:
    PropertyTween(const void* target, std::weak_ptr<const void> alive, std::function<T()> get,
                  std::function<void(T)> set, T end, float duration)
        : Tween(target, std::move(alive), duration),
          set_(std::move(set)),
          start_(TargetAlive() ? get() : end),
          end_(end) {}

  protected:
    void ApplyProgress(float progress) override { set_(Lerp(start_, end_, progress)); }
    void ApplyStart() override { set_(start_); }
    void ApplyEnd() override { set_(end_); }
    void ReleaseProperty() override { set_ = nullptr; }

  private:
    std::function<void(T)> set_;
    T start_;
    T end_;
};

}  // namespace detail

template <Tweenable T>
TweenHandle TweenManager::To(const void* target, std::weak_ptr<const void> alive,
                             std::function<std::type_identity_t<T>()> get,
                             std::function<void(std::type_identity_t<T>)> set, T end, float duration) {
    return Add(std::make_shared<detail::PropertyTween<T>>(target, std::move(alive), std::move(get),
                                                          std::move(set), end, duration));
}

}  // namespace engine
