#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/frame_schedule.h"

namespace engine {

class Behaviour;
struct TimeState;

// When a routine's wait can end: only a check each frame tells (a condition), or at a time
// on the game clock or the unscaled clock. The window loop sleeps until the earliest of them.
struct WaitDue {
    enum class Clock { EveryFrame, Game, Unscaled };
    Clock clock = Clock::EveryFrame;
    double at = 0;
    // Resumes on a wake without a frame too (Resumes::OnWake), up to `slack` seconds late.
    bool background = false;
    double slack = 0;
};

// Where the code after a timed wait runs: in a frame, as all code does, or also on a wake
// between frames (Runtime::Wake), for code that changes nothing drawn by itself or asks for a
// frame when it does (FrameRequest::Next): a still window then runs no frame for it. Such a
// wait may end up to a quarter of its length late on a wake, to share it with other work (a
// frame, or input, ends it on time).
enum class Resumes { InFrame, OnWake };

// A timed routine: a C++20 coroutine run on a behaviour that suspends on waits and is
// resumed by the runtime once per frame when its wait is over.
//
//   Routine Blink() { co_await wait::seconds(0.5); ... }
//   StartRoutine(Blink());
class Routine {
  public:
    struct promise_type {
        std::function<bool()> wait;  // resumes when this returns true; checked once per frame
        WaitDue due;                 // when `wait` can first return true
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// One started routine. Owned by the scheduler; the behaviour keeps a handle to stop it.
class RoutineState {
  public:
    RoutineState(Routine::Handle handle, Behaviour* owner);
    ~RoutineState();
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;

    bool finished() const { return finished_; }
    void Stop() { stopped_ = true; }

  private:
    friend class RoutineScheduler;
    Routine::Handle handle_;
    Behaviour* owner_;
    std::weak_ptr<const void> ownerAlive_;
    long long waitFrame_ = -1;  // the frame the current wait began; it is first checked a frame later
    bool stopped_ = false;
    bool running_ = false;
    bool finished_ = false;
};
using RoutineHandle = std::shared_ptr<RoutineState>;

class RoutineScheduler {
  public:
    // Runs the routine until its first wait and keeps it if it did not finish.
    RoutineHandle Start(Routine routine, Behaviour* owner, long long frame);
    // Resumes every routine whose wait is over; waits begun in this frame wait for the next.
    void Tick(long long frame);
    // On a wake after frame `frame`: resumes the routines whose background wait is over (waits
    // begun in that frame count as begun before the wake); waits they begin are first checked
    // by the next frame or wake.
    void TickWake(long long frame);
    std::size_t count() const { return routines_.size(); }
    // The earliest time on the unscaled clock at which a routine's wait can end
    // (FrameSchedule::kNow for a wait checked every frame); nothing when no routine waits.
    // Background waits are not counted: see AddWakeDues.
    std::optional<double> NextDue(const TimeState& time) const;
    // Adds the unscaled times at which background waits end to `dues`.
    void AddWakeDues(const TimeState& time, std::vector<WakeDue>& dues) const;

  private:
    void Resume(RoutineState& state, long long frame);
    void Sweep();
    std::vector<RoutineHandle> routines_;
};

struct AsyncOperation;

// What a routine can wait on.
namespace wait {
struct Awaiter {
    std::function<bool()> ready;
    WaitDue due;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = std::move(ready);
        h.promise().due = due;
    }
    void await_resume() const noexcept {}
};
Awaiter seconds(double t, Resumes resumes = Resumes::InFrame);   // scaled game time
Awaiter realtime(double t, Resumes resumes = Resumes::InFrame);  // unscaled time
Awaiter until(std::function<bool()> condition);
Awaiter frame();
Awaiter done(std::shared_ptr<AsyncOperation> operation);
}  // namespace wait

}  // namespace engine
