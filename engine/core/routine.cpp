/*
 * Runs coroutines on behalf of behaviours, each resumed until its next wait, whose condition and
 * due time sit in its promise. Start runs the first stretch at once and keeps only unfinished
 * routines. Tick resumes the ready ones on a frame, TickWake just those with background waits, and
 * both finish with Sweep. NextDue and AddWakeDues read the same due times to tell when a frame or
 * a wake is wanted.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/async_operation.h"
#include "engine/core/component.h"
#include "engine/core/frame_schedule.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

RoutineState::RoutineState(Routine::Handle handle, Behaviour* owner)
    : handle_(handle), owner_(owner), ownerAlive_(owner->aliveToken()) {}

// The state owns the coroutine, released to it by Start, so the frame and its locals go with the
// last handle.
RoutineState::~RoutineState() {
    if (handle_) handle_.destroy();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* owner, long long frame) {
    auto state = std::make_shared<RoutineState>(routine.Release(), owner);
    Resume(*state, frame);
    if (!state->finished_) routines_.push_back(state);
    return state;
}

void RoutineScheduler::Resume(RoutineState& state, long long frame) {
    state.running_ = true;
    // Cleared first so that the condition of the wait just ended cannot be tested again for the
    // next one.
    state.handle_.promise().wait = nullptr;
    state.handle_.promise().due = {};
    state.handle_.resume();
    state.running_ = false;
    // Marks this frame as used, so a Tick with the same number does not resume the routine twice.
    state.waitFrame_ = frame;
    if (auto error = state.handle_.promise().error) {
        state.handle_.promise().error = nullptr;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            LogError(std::string("routine failed: ") + e.what());
        } catch (...) {
            LogError("routine failed with an unknown error");
        }
        state.finished_ = true;
    }
    if (state.handle_.done()) state.finished_ = true;
}

void RoutineScheduler::Tick(long long frame) {
    // Routines started while ticking are appended; they are not resumed until the next frame.
    const std::size_t count = routines_.size();
    // The second bound matters when a resumed routine causes the list to shrink.
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        // A copy, because the resumed code may start routines and reallocate the list.
        RoutineHandle state = routines_[i];
        if (state->finished_ || state->stopped_ || state->ownerAlive_.expired()) continue;
        // A routine started or resumed in frame 10 is looked at again in frame 11 at the earliest,
        // even if its condition already holds.
        if (state->waitFrame_ >= frame) continue;
        auto& wait = state->handle_.promise().wait;
        if (wait && !wait()) continue;
        Resume(*state, frame);
    }
    Sweep();
}

void RoutineScheduler::TickWake(long long frame) {
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineHandle state = routines_[i];
        if (state->finished_ || state->stopped_ || state->ownerAlive_.expired()) continue;
        // Other waits need a frame, so a wake leaves them alone. There is no waitFrame_ test here:
        // a wait may end on a wake whatever frame it began in.
        if (!state->handle_.promise().due.background) continue;
        auto& wait = state->handle_.promise().wait;
        if (wait && !wait()) continue;
        Resume(*state, frame);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    std::erase_if(routines_, [](const RoutineHandle& s) {
        // Marking stopped and orphaned routines finished lets remaining handles see the end. One
        // still running stays listed until a later sweep, since its coroutine must not be
        // destroyed while it executes.
        if (s->stopped_ || s->ownerAlive_.expired()) s->finished_ = true;
        return s->finished_ && !s->running_;
    });
}

namespace {
// When a wait can end on the unscaled clock (FrameSchedule::kNow: checked every frame), or
// never on its own.
std::optional<double> UnscaledDue(const WaitDue& wait, const TimeState& time) {
    switch (wait.clock) {
        case WaitDue::Clock::EveryFrame:
            return FrameSchedule::kNow;
        case WaitDue::Clock::Unscaled:
            return wait.at;
        // Remaining game time is stretched by the scale: at game time 10 and unscaled time 100, a
        // wait until 12 at scale 0.5 is due at 104.
        case WaitDue::Clock::Game:
            // Game time stands still at a time scale of 0; whatever changes the scale runs
            // in a frame, and the next look here sees the new scale.
            if (time.timeScale > 0) return time.unscaledTime + (wait.at - time.time) / time.timeScale;
            return std::nullopt;
    }
    return std::nullopt;
}
}  // namespace

std::optional<double> RoutineScheduler::NextDue(const TimeState& time) const {
    std::optional<double> due;
    for (const RoutineHandle& state : routines_) {
        if (state->finished_ || state->stopped_ || state->ownerAlive_.expired()) continue;
        const WaitDue& wait = state->handle_.promise().due;
        if (wait.background) continue;
        const auto at = UnscaledDue(wait, time);
        // Nothing sorts before kNow, so the search can end here.
        if (at == FrameSchedule::kNow) return at;
        due = FrameSchedule::Earliest(due, at);
    }
    return due;
}

void RoutineScheduler::AddWakeDues(const TimeState& time, std::vector<WakeDue>& dues) const {
    for (const RoutineHandle& state : routines_) {
        if (state->finished_ || state->stopped_ || state->ownerAlive_.expired()) continue;
        const WaitDue& wait = state->handle_.promise().due;
        if (!wait.background) continue;
        if (const auto at = UnscaledDue(wait, time)) {
            // Slack on the game clock is converted to real seconds like the due time. The scale is
            // above 0 here, as UnscaledDue gives nothing otherwise.
            const double scale = wait.clock == WaitDue::Clock::Game ? time.timeScale : 1.0;
            dues.push_back({*at, wait.slack / scale});
        }
    }
}

namespace wait {
namespace {
// How late a background wait of `t` seconds may end on a wake (see Resumes).
double SlackOf(double t, Resumes resumes) {
    // A quarter of the wait: 8 seconds may end up to 2 late. Negative waits get no slack.
    return resumes == Resumes::OnWake ? std::max(t, 0.0) / 4 : 0;
}
}  // namespace

Awaiter seconds(double t, Resumes resumes) {
    // The end is fixed when the awaiter is made, not when it is awaited.
    const double until = Time::time() + t;
    return {[until] { return Time::time() >= until; },
            {WaitDue::Clock::Game, until, resumes == Resumes::OnWake, SlackOf(t, resumes)}};
}
Awaiter realtime(double t, Resumes resumes) {
    const double until = Time::unscaledTime() + t;
    return {[until] { return Time::unscaledTime() >= until; },
            {WaitDue::Clock::Unscaled, until, resumes == Resumes::OnWake, SlackOf(t, resumes)}};
}
Awaiter until(std::function<bool()> condition) {
    return {std::move(condition), {}};
}
Awaiter frame() {
    // True at once, yet it lasts until the next frame, because Tick skips routines already resumed
    // in the current one.
    return {[] { return true; }, {}};
}
Awaiter done(std::shared_ptr<AsyncOperation> operation) {
    // A null operation counts as done, and so does a failed one once isDone is set; the caller
    // checks its error.
    return {[operation] { return !operation || operation->isDone; }, {}};
}
}  // namespace wait

}  // namespace engine
