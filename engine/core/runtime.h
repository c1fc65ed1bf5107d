#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/frame_schedule.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/host/screen.h"

namespace engine {

class AudioSystem;
class PrefsStore;
class Resources;
class SceneManager;
class TweenManager;

// Where later layers plug into the frame, in this order.
enum class FramePhase {
    Input,       // host input and the UI event system
    LateUpdate,  // after routines and tweens: layout, audio rendering
    Render,      // last: drawing (the host decides whether a frame is drawn)
};

// Whether a frame hook also runs on wakes between frames (Runtime::Wake): for timed background
// work that changes nothing drawn by itself, or asks for a frame when it does.
enum class HookRuns { InFrames, InFramesAndWakes };

// The runtime the app runs inside: the clock, the scene objects, routines, tweens,
// resources, scenes, the log, the random source and the main-thread queue. One runtime is
// current at a time (tests make a fresh one per case).
class Runtime {
  public:
    struct Options {
        std::filesystem::path assetsRoot;
        std::uint64_t seed = 0;
        bool echoLog = true;
    };

    explicit Runtime(Options options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* TryCurrent();

    // One frame of `unscaledDelta` seconds: main-thread work, input, Start, Update,
    // routines, tweens, late hooks, end-of-frame destroys, scene-load completion, render.
    void Frame(double unscaledDelta);

    void SendFocus(bool hasFocus) { world_.BroadcastFocus(hasFocus); }
    // Quit as the platform would: quit hooks run once.
    void Quit();
    bool quitting() const { return quitting_; }

    int AddFrameHook(FramePhase phase, std::function<void()> hook, HookRuns runs = HookRuns::InFrames);
    void RemoveFrameHook(int id);

    // When the next frame is wanted, on the unscaled clock: the earliest of what the last frame
    // (or a wake since) asked for (FrameSchedule), the routines' waits, a running tween (the
    // next frame), posted main-thread work, and the sound's own needs (a playing clip's end, the
    // mixer's rest). Background work is not counted (see NextWakeDue). Nothing when only input,
    // or work posted from another thread, can change anything.
    std::optional<double> NextFrameDue() const;
    FrameSchedule& schedule() { return schedule_; }

    // A wake between frames, `sinceFrame` seconds of unscaled time after the last frame: runs
    // the background work that is due (background work posted for the main thread, routines
    // whose Resumes::OnWake wait is over, the hooks that run on wakes) and nothing else: no
    // input, no Update, no layout, no drawing. The clocks read the wake's time while the work
    // runs and the last frame's time again after it, so the next frame still covers all the
    // time since the last one. What the work changes on screen it asks a frame for
    // (FrameRequest), which NextFrameDue then reports.
    void Wake(double sinceFrame);
    // The background work waiting, on the unscaled clock: the wakes the hooks asked for, the
    // background waits (with their slack) and background main-thread work (at once).
    std::vector<WakeDue> WakeDues() const;
    // When the next wake is wanted: each of WakeDues delayed by at most its slack or
    // `minSlack`, so that dues close together share one wake (FrameSchedule::Coalesce).
    // Nothing when no background work waits.
    std::optional<double> NextWakeDue(double minSlack) const;

    TimeState& time() { return time_; }
    World& world() { return world_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return *tweens_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    // On the simulated clock (the default) a frame first waits for work that worker threads
    // promised to post; a host on the real clock turns that off.
    void SetWaitsForWorkers(bool waits) { waitsForWorkers_ = waits; }
    // The simulated clock: frames run back to back, and what another thread does arrives on a
    // frame that does not depend on the machine's speed (tests, headless scripts).
    bool simulatedClock() const { return waitsForWorkers_; }
    RandomSource& random() { return random_; }
    Log& log() { return log_; }
    Resources& resources() { return *resources_; }
    SceneManager& scenes() { return *scenes_; }
    ScreenState& screen() { return screen_; }

    // Set up by the host (or a test) before the first frame.
    void SetAudio(std::unique_ptr<AudioSystem> audio);
    AudioSystem& audio();
    bool hasAudio() const { return audio_ != nullptr; }
    void SetPrefs(std::unique_ptr<PrefsStore> prefs);
    PrefsStore& prefs();
    bool hasPrefs() const { return prefs_ != nullptr; }
    // The folder of the preference store, the services' files and the app's own files.
    void SetDataFolder(std::filesystem::path folder) { dataFolder_ = std::move(folder); }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

    // The one per-runtime slot of the program: state that the host, the UI and the services
    // keep per runtime (input, the UI system, the current service of each kind). Made from the
    // runtime on first use and destroyed with it, after its scene objects; T must be
    // constructible from Runtime& and must not touch the runtime in its destructor.
    template <class T>
    T& Extension() {
        auto& slot = extensions_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>(*this);
        return *static_cast<T*>(slot.get());
    }

  private:
    void RunHooks(FramePhase phase);
    void RunWakeHooks();

    Log log_;
    TimeState time_;
    FrameSchedule schedule_;
    RandomSource random_;
    MainThreadQueue mainThread_;
    ScreenState screen_;
    std::filesystem::path dataFolder_;
    // Declared before the world so that components holding voices go first.
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<PrefsStore> prefs_;
    std::map<std::type_index, std::shared_ptr<void>> extensions_;
    World world_;
    RoutineScheduler routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<SceneManager> scenes_;
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
        HookRuns runs;
    };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    bool quitting_ = false;
    bool waitsForWorkers_ = true;
    Runtime* previous_ = nullptr;
};

}  // namespace engine
