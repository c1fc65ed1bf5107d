#include <algorithm>
#include <stdexcept>

#include "engine/tween/tween.h"

namespace engine {

TweenManager::~TweenManager() {
    // Users may still hold handles; free what the tweens captured so no reference cycle survives.
    for (auto& tween : tweens_) tween->Release();
    for (auto& tween : pending_) tween->Release();
}

TweenHandle TweenManager::Add(TweenHandle tween) {
    if (!tween->IsActive()) return tween;
    (updating_ ? pending_ : tweens_).push_back(tween);
    return tween;
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    if (updating_) throw std::logic_error("TweenManager::Update called from inside a tween callback");
    updating_ = true;
    // Runs even when a callback throws, so the manager stays usable.
    struct EndOfUpdate {
        TweenManager& manager;
        ~EndOfUpdate() {
            manager.updating_ = false;
            manager.Sweep();
        }
    } endOfUpdate{*this};

    // tweens_ neither grows nor shrinks while updating_ is set: new tweens go to pending_ and
    // kills only mark, so indexing stays valid while callbacks run.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween& tween = *tweens_[i];
        tween.Advance(tween.unscaled_ ? unscaledDelta : scaledDelta);
    }
}

void TweenManager::Sweep() {
    std::erase_if(tweens_, [](const TweenHandle& tween) {
        if (tween->IsActive()) return false;
        tween->Release();
        return true;
    });
    for (auto& tween : pending_) {
        if (tween->IsActive()) {
            tweens_.push_back(std::move(tween));
        } else {
            tween->Release();
        }
    }
    pending_.clear();
}

int TweenManager::Kill(const void* target) {
    int killed = 0;
    auto killMatching = [&](std::vector<TweenHandle>& list) {
        for (auto& tween : list) {
            if (tween->target() == target && tween->IsActive()) {
                tween->Kill();
                ++killed;
            }
        }
    };
    killMatching(tweens_);
    killMatching(pending_);
    // During Update the sweep at its end drops them; outside it they can go now.
    if (killed > 0 && !updating_) Sweep();
    return killed;
}

std::size_t TweenManager::activeCount() const {
    auto isActive = [](const TweenHandle& tween) { return tween->IsActive(); };
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), isActive) +
                                    std::count_if(pending_.begin(), pending_.end(), isActive));
}

bool TweenManager::Moving(bool gameClockRuns) const {
    auto moves = [gameClockRuns](const TweenHandle& tween) {
        return tween->IsActive() && (gameClockRuns || tween->unscaled_);
    };
    return std::any_of(tweens_.begin(), tweens_.end(), moves) ||
           std::any_of(pending_.begin(), pending_.end(), moves);
}

bool TweenManager::IsTweening(const void* target) const {
    auto matches = [target](const TweenHandle& tween) {
        return tween->target() == target && tween->IsActive();
    };
    return std::any_of(tweens_.begin(), tweens_.end(), matches) ||
           std::any_of(pending_.begin(), pending_.end(), matches);
}

}  // namespace engine
