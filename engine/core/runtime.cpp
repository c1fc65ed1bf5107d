/*
 * Drives one runtime through frames and the wakes between them. Frame advances the clock first,
 * then takes posted work, runs hooks, objects, routines and tweens on that clock, and renders
 * last. Wake runs background work only, on a clock moved ahead and put back afterwards.
 * NextFrameDue and WakeDues read what both left behind, so the caller knows how long it may sleep.
 */
#include "engine/core/runtime.h"

#include <stdexcept>

#include "engine/assets/resources.h"
#include "engine/assets/scene_asset.h"
#include "engine/audio/audio_system.h"
#include "engine/host/prefs_store.h"
#include "engine/tween/tween.h"

namespace engine {

namespace {
Runtime* current = nullptr;
}

Runtime::Runtime(Options options)
    : random_(options.seed),
      tweens_(std::make_unique<TweenManager>()),
      resources_(std::make_unique<Resources>(options.assetsRoot)),
      scenes_(std::make_unique<SceneManager>()),
      previous_(current) {
    log_.SetEcho(options.echoLog);
    current = this;
}

// Restores the runtime that was current at construction, so nested runtimes must end in the
// reverse order of their creation. Scenes and objects go first, while tweens, resources and audio
// still exist.
Runtime::~Runtime() {
    current = this;  // objects torn down below may still ask for the runtime
    scenes_.reset();
    world_.DestroyAllImmediate();
    current = previous_;
}

Runtime& Runtime::Current() {
    if (!current) throw std::logic_error("no runtime is running");
    return *current;
}

Runtime* Runtime::TryCurrent() {
    return current;
}

void Runtime::Frame(double unscaledDelta) {
    time_.Advance(unscaledDelta);
    // Cleared before the frame's work, so requests made during it are still there for
    // NextFrameDue.
    schedule_.Clear();
    if (waitsForWorkers_ && !mainThread_.WaitForExpected(std::chrono::seconds(10))) {
        LogWarning("a worker thread has not posted its result after 10 s; the frame goes on without it");
    }
    mainThread_.Drain();
    RunHooks(FramePhase::Input);
    world_.RunStarts();
    world_.RunUpdates();
    routines_.Tick(time_.frameCount);
    tweens_->Update(static_cast<float>(time_.deltaTime), static_cast<float>(time_.unscaledDeltaTime));
    RunHooks(FramePhase::LateUpdate);
    world_.FlushDestroys();
    scenes_->CompletePending();
    RunHooks(FramePhase::Render);
}

std::optional<double> Runtime::NextFrameDue() const {
    std::optional<double> due = FrameSchedule::Earliest(schedule_.due(), routines_.NextDue(time_));
    // Work posted for the main thread runs at the start of the next frame, a scene load asked
    // for after this frame's loads at its end.
    if (tweens_->Moving(time_.timeScale > 0) || mainThread_.hasFrameWork() || scenes_->hasPending())
        return FrameSchedule::kNow;
    // Audio gives seconds from the clock's present reading, the schedule absolute times: at
    // unscaled time 12, 3 seconds become 15.
    if (audio_) {
        if (const auto seconds = audio_->SecondsUntilDue())
            due = FrameSchedule::Earliest(due, time_.unscaledTime + *seconds);
    }
    return due;
}

// With the last frame at 10 s, a wake 0.4 s later and a time scale of 0.5, the work reads unscaled
// time 10.4 and game time 0.2 further on. Deltas and the frame count stay the last frame's.
void Runtime::Wake(double sinceFrame) {
    const double unscaled = time_.unscaledTime, scaled = time_.time;
    time_.Skip(sinceFrame);
    schedule_.ClearWakes();
    mainThread_.DrainBackground();
    routines_.TickWake(time_.frameCount);
    RunWakeHooks();
    // What the hooks posted (an ad load's result) is taken in the same wake.
    mainThread_.DrainBackground();
    time_.unscaledTime = unscaled;
    time_.time = scaled;
}

std::vector<WakeDue> Runtime::WakeDues() const {
    std::vector<WakeDue> dues = schedule_.wakes();
    routines_.AddWakeDues(time_, dues);
    if (mainThread_.hasBackgroundWork()) dues.push_back({FrameSchedule::kNow, 0});
    return dues;
}

std::optional<double> Runtime::NextWakeDue(double minSlack) const {
    return FrameSchedule::Coalesce(WakeDues(), minSlack);
}

void Runtime::Quit() {
    // The flag is set before the broadcast, so a quit hook that calls Quit again returns here.
    if (quitting_) return;
    quitting_ = true;
    world_.BroadcastQuit();
}

void Runtime::SetAudio(std::unique_ptr<AudioSystem> audio) {
    audio_ = std::move(audio);
}

AudioSystem& Runtime::audio() {
    if (!audio_) throw std::logic_error("the runtime has no audio system");
    return *audio_;
}

void Runtime::SetPrefs(std::unique_ptr<PrefsStore> prefs) {
    prefs_ = std::move(prefs);
}

PrefsStore& Runtime::prefs() {
    if (!prefs_) throw std::logic_error("the runtime has no preference store");
    return *prefs_;
}

int Runtime::AddFrameHook(FramePhase phase, std::function<void()> hook, HookRuns runs) {
    hooks_.push_back({nextHookId_, phase, std::move(hook), runs});
    return nextHookId_++;
}

void Runtime::RemoveFrameHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Runtime::RunHooks(FramePhase phase) {
    // Iterates over a copy, since a hook may add or remove hooks: one added now first runs in a
    // later pass, one removed now still runs in this one.
    auto hooks = hooks_;
    for (auto& hook : hooks) {
        if (hook.phase == phase) hook.fn();
    }
}

void Runtime::RunWakeHooks() {
    auto hooks = hooks_;
    // Goes phase by phase, so wake hooks keep the frame's order whatever order they were added in.
    for (FramePhase phase : {FramePhase::Input, FramePhase::LateUpdate, FramePhase::Render}) {
        for (auto& hook : hooks) {
            if (hook.phase == phase && hook.runs == HookRuns::InFramesAndWakes) hook.fn();
        }
    }
}

}  // namespace engine
