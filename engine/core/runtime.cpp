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

void Runtime::Quit() {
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

int Runtime::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    hooks_.push_back({nextHookId_, phase, std::move(hook)});
    return nextHookId_++;
}

void Runtime::RemoveFrameHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Runtime::RunHooks(FramePhase phase) {
    auto hooks = hooks_;
    for (auto& hook : hooks) {
        if (hook.phase == phase) hook.fn();
    }
}

// ---- static-style facades -------------------------------------------------------------

double Time::time() {
    return Runtime::Current().time().time;
}
double Time::unscaledTime() {
    return Runtime::Current().time().unscaledTime;
}
double Time::deltaTime() {
    return Runtime::Current().time().deltaTime;
}
double Time::unscaledDeltaTime() {
    return Runtime::Current().time().unscaledDeltaTime;
}
double Time::timeScale() {
    return Runtime::Current().time().timeScale;
}
void Time::SetTimeScale(double scale) {
    Runtime::Current().time().timeScale = scale;
}
long long Time::frameCount() {
    return Runtime::Current().time().frameCount;
}

int Screen::width() {
    return Runtime::Current().screen().width;
}
int Screen::height() {
    return Runtime::Current().screen().height;
}
Rect Screen::safeArea() {
    return Runtime::Current().screen().safeArea;
}
int Screen::sleepTimeout() {
    return Runtime::Current().screen().sleepTimeout;
}
void Screen::SetSleepTimeout(int value) {
    Runtime::Current().screen().sleepTimeout = value;
}

ScreenSize CappedScreenSize(const ScreenState& screen, int width, int height) {
    if (screen.resolutionCap <= 0 || width <= screen.resolutionCap) return {width, height};
    return {screen.resolutionCap,
            static_cast<int>(static_cast<long long>(height) * screen.resolutionCap / width)};
}

void FitScreen(ScreenState& s, int width, int height) {
    if (s.width > 0 && s.height > 0) {
        // The safe area keeps its place relative to the screen.
        const float sx = static_cast<float>(width) / static_cast<float>(s.width);
        const float sy = static_cast<float>(height) / static_cast<float>(s.height);
        s.safeArea = {s.safeArea.x * sx, s.safeArea.y * sy, s.safeArea.width * sx, s.safeArea.height * sy};
    }
    s.width = width;
    s.height = height;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    ScreenState& s = Runtime::Current().screen();
    FitScreen(s, width, height);
    s.resolutionCap = width;
    s.fullScreen = fullScreen;
}

void Screen::SetWindowFullScreen(bool on) {
    Runtime::Current().screen().windowFullScreen = on;
}
bool Screen::windowFullScreen() {
    return Runtime::Current().screen().windowFullScreen;
}

int Application::targetFrameRate() {
    return Runtime::Current().screen().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    Runtime::Current().screen().targetFrameRate = fps;
}

}  // namespace engine
