#include "engine/host/app_host.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <random>

#include "engine/assets/engine_types.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/atomic_file.h"
#include "engine/host/data_folder.h"
#include "engine/host/display.h"
#include "engine/host/driver.h"
#include "engine/host/fd_waker.h"
#include "engine/host/hotkey_input.h"
#include "engine/host/launch_options.h"
#include "engine/host/prefs_store.h"
#include "engine/host/process_stats.h"
#include "engine/host/quit_signals.h"
#include "engine/host/single_instance.h"
#include "engine/host/ui_commands.h"
#include "engine/host/window_control.h"
#include "engine/render/draw_list.h"
#include "engine/render/pixel_cache.h"

namespace engine {

namespace {

// The exit status of a second copy that may not run beside the first.
constexpr int kExitAlreadyRunning = 3;

// How much later than its time a still window may at least do background work, so that work
// falling due close together shares one wake (desktop toolkits group second-long timeouts the
// same way; a long background wait allows more, see Resumes). A frame does everything due in
// it at once.
constexpr double kWakeSlack = 1.0;

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

// The installed layout first (bin/../share/<app>/assets), then a folder beside the
// program, then the source tree the program was built from.
std::filesystem::path FindAssets(const HostOptions& options, const std::string& app) {
    if (options.assets) return *options.assets;
    const auto exeDir = ExecutableFolder();
    for (const auto& candidate : {exeDir / ".." / "share" / app / "assets", exeDir / "assets"}) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec)) return std::filesystem::weakly_canonical(candidate);
    }
    return HONKAROO_SOURCE_ASSETS;
}

// The loop and the driver's view of it.
class Host final : public DriverHost {
  public:
    using Clock = std::chrono::steady_clock;

    Host(const HostOptions& options, const AppDefinition& app, std::filesystem::path dataFolder)
        : options_(options), app_(app) {
        Runtime::Options runtimeOptions;
        runtimeOptions.assetsRoot = FindAssets(options, app.name);
        runtimeOptions.seed = options.seed ? *options.seed : std::random_device{}();
        runtime_ = std::make_unique<Runtime>(runtimeOptions);
        LaunchOptions::Of(*runtime_).options = options;

        ScreenState& screen = runtime_->screen();
        screen.width = options.width;
        screen.height = options.height;
        if (options.safeArea) {
            // The command line gives a top-left origin; the screen reports bottom-left.
            const Rect& r = *options.safeArea;
            screen.safeArea = {r.x, static_cast<float>(options.height) - r.y - r.height, r.width, r.height};
        } else {
            screen.safeArea = {0, 0, static_cast<float>(options.width), static_cast<float>(options.height)};
        }

        runtime_->SetDataFolder(dataFolder);
        runtime_->SetPrefs(std::make_unique<PrefsStore>(
            dataFolder / "prefs.json", [](const std::string& message) { LogWarning(message); }));

        DisplayOptions displayOptions;
        displayOptions.headless = options.headless;
        displayOptions.drawHeadless = options.bench.has_value();
        displayOptions.width = options.width;
        displayOptions.height = options.height;
        displayOptions.title = app.title.c_str();
        displayOptions.wmClass = app.name;
        if (!app.icon.empty()) displayOptions.icon = runtimeOptions.assetsRoot / app.icon;
        HotkeyInput::Of(*runtime_).SetWaylandOpener(app.openWaylandHotkeys);
        display_ = CreateDisplay(displayOptions);
        // The pictures of the first screen are kept at their drawn size, so the next start
        // draws them without decoding (see Frame).
        pixelCache_ = std::make_unique<PixelCache>(ResolveCacheFolder(options.dataDir, dataFolder));
        display_->SetPixelCache(pixelCache_.get());
        runtime_->SetWaitsForWorkers(!display_->windowed());
        runtime_->Extension<WindowControl>().SetRaise([this] { display_->Raise(); });

        AudioSystemOptions audioOptions;
        audioOptions.mode = display_->windowed() ? AudioMode::Real : AudioMode::Loopback;
        audioOptions.warn = [](const std::string& message) { LogWarning(message); };
        // Opened once the first screen is up (or when first needed), not before it.
        audioOptions.openLater = true;
        runtime_->SetAudio(std::make_unique<AudioSystem>(audioOptions));
        if (options.audioOut) runtime_->audio().StartCapture(*options.audioOut);

        RegisterEngineLoaders(runtime_->resources());

        runtime_->scenes().SetBuildList(app.buildList);
        driver_ = std::make_unique<Driver>(*this);
        AddUiCommands(*driver_);
        if (app.addDriverCommands) app.addDriverCommands(*driver_);
    }

    ~Host() override {
        if (runtime_->hasAudio()) runtime_->audio().StopCapture();
    }

    Driver& driver() { return *driver_; }
    bool windowed() const { return display_->windowed(); }

    void Boot() { runtime_->scenes().LoadScene(0); }

    // ---- DriverHost
    Runtime& runtime() override { return *runtime_; }
    double step() const override { return options_.step; }
    void RunFrame() override {
        // A quit signal ends a script between frames, through the app's quit steps.
        if (PendingQuitSignal() != 0) {
            Quit();
            return;
        }
        Frame(options_.step);
    }
    void SetFocus(bool hasFocus) override {
        runtime_->screen().hasFocus = hasFocus;
        runtime_->SendFocus(hasFocus);
    }
    void Quit() override { runtime_->Quit(); }
    void Screenshot(const std::filesystem::path& png) override { display_->Screenshot(*runtime_, png); }

    // Returns what the frame drew, or null when it drew nothing.
    const DrawList* Frame(double dt) {
        if (openAudio_) {
            openAudio_ = false;
            runtime_->audio().OpenDevice();
        }
        if (sweep_ == Sweep::Due) SweepTemporaries();
        runtime_->Frame(dt);
        if (runtime_->hasAudio()) runtime_->audio().Render(dt);
        const DrawList* drawn = display_->Present(*runtime_);
        lastFrameDrew_ = drawn != nullptr;
        // Whether the first screen is up, looked for only while something waits for it.
        const bool firstScreen =
            (pixelCache_ || sweep_ == Sweep::AfterFirstScreen || (drawn && !audioOpenAsked_)) &&
            ShowsFirstScreen(drawn);
        // Only the first screen's pictures are kept (a display that draws only for
        // screenshots keeps none of theirs).
        if (pixelCache_ && firstScreen) {
            display_->SetPixelCache(nullptr);
            pixelCache_.reset();
        }
        // What a killed copy was writing goes once the first screen is up: a folder of many sounds
        // takes milliseconds to read, which the first frame need not wait for.
        if (sweep_ == Sweep::AfterFirstScreen && firstScreen) sweep_ = Sweep::Due;
        // The frame after the first screen opens the sound device, unless something needed
        // it sooner.
        if (drawn && !audioOpenAsked_ && firstScreen) {
            audioOpenAsked_ = true;
            openAudio_ = runtime_->hasAudio() && !runtime_->audio().deviceOpen();
        }
        if (!focusReported_) {
            // The platform reports focus once the app is up; the app must not take it as a return.
            focusReported_ = true;
            SetFocus(true);
        }
        return drawn;
    }

    // One frame of the window loop. The loop sleeps until the next frame is wanted: at the
    // target frame rate while anything moves, else at the earliest thing
    // the runtime has scheduled (Runtime::NextFrameDue: a tween, a routine's wait, a timer, a
    // countdown's next second, a playing clip's end), else until an event. Input is answered as
    // it arrives: a press or a key runs the frame at once, so the sound it starts is playing
    // before the loop waits again. What other threads bring (a global hotkey, work posted to
    // the main thread, a second copy handing over, a quit signal) ends the wait as an event.
    // Background work due before the frame (an ad load's end, a retry) is done on wakes without
    // a frame (Runtime::Wake) until the frame is wanted. Quits when the window is closed.
    // Returns what the frame drew, or null.
    const DrawList* WindowFrame() {
        const auto period = FramePeriod();
        const auto paced = lastFrame_ + period;
        const auto earliest = [](std::optional<Clock::time_point> a, std::optional<Clock::time_point> b) {
            return a && b ? std::min(*a, *b) : a ? a : b;
        };
        std::optional<Clock::time_point> due, until;  // the frame; the end of the wait
        bool event = false;
        for (;;) {
            due = benchPaced_ ? paced : earliest(nextDue_, wakeFrameDue_);
            until = earliest(due, waitLimit_);
            if (!nextWake_ || (until && *until <= *nextWake_)) break;
            // Background work falls due first: a wake for it, unless an event comes before.
            const auto now = Clock::now();
            if (now < *nextWake_ && display_->WaitForEvent(Seconds(*nextWake_ - now))) {
                event = true;
                break;
            }
            RunWake();
        }
        if (auto now = Clock::now(); !until || now < *until) {
            if (!until || *until > paced) {
                // A long wait: any event ends it, pointer motion too (drawn at the frame rate).
                event = display_->WaitForEvent(until ? Seconds(*until - now) : -1.0) || event;
                now = Clock::now();
            }
            const auto inputUntil = std::min(paced, until.value_or(paced));
            if (now < inputUntil)
                event = display_->WaitForInput(*runtime_, Seconds(inputUntil - now)) || event;
        }
        // The end of a measurement (--bench-seconds) is no reason for a frame.
        if (const auto now = Clock::now(); waitLimit_ && now >= *waitLimit_ && !event && (!due || now < *due))
            return nullptr;
        // Background work already due is done before the frame takes input, as its wake would
        // have been without the slack.
        const auto dues = runtime_->WakeDues();
        if (std::any_of(dues.begin(), dues.end(),
                        [&](const WakeDue& due) { return At(due.at) <= Clock::now(); }))
            RunWake();
        if (!display_->PumpEvents(*runtime_)) {
            Quit();
            return nullptr;
        }
        ++framesRun_;
        const auto now = Clock::now();
        const double elapsed = Seconds(now - lastFrame_);
        const double covered = ClockAdvance(now);
        // After a rest with nothing scheduled the clocks move on by the time it lasted, and the
        // frame itself covers one frame's time, so what the input starts animates from its
        // beginning. A wait the loop chose is covered whole (a countdown's second); a stall past
        // it (a debugger, a suspended machine) is not replayed beyond a quarter of a second.
        const double dt = nextDue_ ? covered : std::min(elapsed, Seconds(period));
        runtime_->time().Skip(covered - dt);
        lastFrame_ = now;
        const DrawList* drawn = Frame(dt);
        nextDue_ = NextDue(drawn != nullptr);
        wakeFrameDue_.reset();
        nextWake_ = NextWake();
        return drawn;
    }

    // How far the clocks move from the last frame to `now`: all of it after a rest, else up to a
    // quarter of a second past the frame the loop waited for (see WindowFrame).
    double ClockAdvance(Clock::time_point now) const {
        const double elapsed = Seconds(now - lastFrame_);
        return nextDue_ ? std::min(elapsed, Seconds(*nextDue_ - lastFrame_) + 0.25) : elapsed;
    }

    // A wake for background work: no input, no Update, no drawing. A frame that the work asks
    // for runs at once (or when paced), after a rest as a rest's end.
    void RunWake() {
        const auto now = Clock::now();
        lastWake_ = now;
        ++wakes_;
        runtime_->Wake(ClockAdvance(now));
        if (const auto due = runtime_->NextFrameDue()) {
            const auto at = std::max(At(*due), now);
            if (!nextDue_ || at < *nextDue_)
                wakeFrameDue_ = wakeFrameDue_ ? std::min(*wakeFrameDue_, at) : at;
        }
        nextWake_ = NextWake();
    }

    // The steady-clock time of `unscaledTime` on the runtime's clock, which reads the last
    // frame's time between frames.
    Clock::time_point At(double unscaledTime) const {
        const double ahead = std::max(unscaledTime - runtime_->time().unscaledTime, 0.0);
        return lastFrame_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(ahead));
    }

    // When the frame after the one just run is wanted (see WindowFrame); nothing when only an
    // event can change anything.
    std::optional<Clock::time_point> NextDue(bool moved) const {
        const auto period = FramePeriod();
        if (moved || openAudio_) return lastFrame_ + period;
        const auto due = runtime_->NextFrameDue();
        if (!due) return std::nullopt;
        return std::max(At(*due), lastFrame_ + period);
    }

    // When the next wake for background work is wanted: its due time, later within its slack
    // (at least kWakeSlack) to share the wake with what falls due soon after, and never sooner
    // than a frame's time after the last frame or wake.
    std::optional<Clock::time_point> NextWake() const {
        const auto due = runtime_->NextWakeDue(kWakeSlack);
        if (!due) return std::nullopt;
        return std::max(At(*due), std::max(lastFrame_, lastWake_) + FramePeriod());
    }

    Clock::duration FramePeriod() const {
        const int fps = runtime_->screen().targetFrameRate > 0 ? runtime_->screen().targetFrameRate : 60;
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    }

    static double Seconds(Clock::duration duration) {
        return std::chrono::duration<double>(duration).count();
    }

    // The window: a real clock, frames when something is due. A second copy started on the
    // same data folder raises this window through `instance`.
    int RunWindow(InstanceLock& instance) {
        lastFrame_ = Clock::now();
        nextDue_ = lastFrame_;  // the first frame at once
        const FdWaker signalWaker(QuitSignalFd());
        FdWaker handOverWaker(instance.listenFd());
        while (!runtime_->quitting()) {
            WindowFrame();
            if (instance.TakeRaiseRequests()) display_->Raise();
            handOverWaker.Read();
            if (PendingQuitSignal() != 0) Quit();
        }
        return 0;
    }

    // Whether the app's first screen (AppDefinition::benchFirstFrame) is up; without one,
    // any frame that draws more than the clear colour counts.
    bool ShowsFirstScreen(const DrawList* drawn) const {
        if (app_.benchFirstFrame.empty()) return drawn && !drawn->commands.empty();
        const GameObject* shown = driver_->Resolve(app_.benchFirstFrame);
        return shown && shown->activeInHierarchy();
    }

    // --bench: frames until one shows the app's first screen, timed from the process start
    // and from the top of main (and the first frame presented at all); then the app's bench
    // script (which brings up its start view) and `frames` idle frames, paced as the window
    // runs them or on the simulated clock headless, with the CPU time they take. Prints one
    // "name value" a line, the first the moment that frame is presented.
    int RunBench(Clock::time_point mainStarted, int frames) {
        const auto ms = [](auto duration) {
            return std::chrono::duration<double, std::milli>(duration).count();
        };
        auto frame = [this] { return windowed() ? WindowFrame() : Frame(options_.step); };
        lastFrame_ = Clock::now();
        nextDue_ = lastFrame_;
        std::optional<double> firstPresent;
        for (int number = 1;; ++number) {
            const DrawList* drawn = frame();
            if (drawn && !firstPresent) firstPresent = ms(Clock::now() - mainStarted);
            if (drawn && ShowsFirstScreen(drawn)) {
                const double sinceMain = ms(Clock::now() - mainStarted);
                std::cout << std::fixed << std::setprecision(0) << "start_to_first_frame_ms "
                          << MsSinceProcessStart() << std::endl;
                std::cout << std::setprecision(2) << "main_to_first_frame_ms " << sinceMain
                          << "\nfirst_frame_number " << number << "\nmain_to_first_present_ms "
                          << *firstPresent << "\n";
                break;
            }
            if (runtime_->quitting() || number == 600)
                throw std::runtime_error("--bench: no frame showed '" + app_.benchFirstFrame + "'");
        }
        if (frames > 0) {
            const int status = options_.benchScript ? driver_->RunScript(*options_.benchScript)
                                                    : driver_->RunText(app_.benchScript, "bench start view");
            if (status != 0) return status;
            const double cpu = ProcessCpuSeconds(), mainCpu = ThreadCpuSeconds();
            const auto wall = Clock::now();
            // The loop goes on as after the script's last frame, just run.
            lastFrame_ = wall;
            nextDue_ = NextDue(lastFrameDrew_);
            wakeFrameDue_.reset();
            nextWake_ = NextWake();
            wakes_ = 0;
            int drawn = 0;
            int ran = 0;
            if (options_.benchSeconds && windowed()) {
                // The loop as a user runs it, for that long: a still window may run no frame.
                // Each play call is stamped on the steady clock, for press-to-play figures.
                runtime_->audio().SetOnPlay([] {
                    const auto ns =
                        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch());
                    std::cout << "play_call_ns " << ns.count() << std::endl;
                });
                std::cout << "idle_begins" << std::endl;
                waitLimit_ = wall + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(*options_.benchSeconds));
                const long long before = framesRun_;
                while (Clock::now() < *waitLimit_ && !runtime_->quitting()) {
                    if (WindowFrame()) ++drawn;
                }
                ran = static_cast<int>(framesRun_ - before);
                waitLimit_.reset();
            } else {
                // FRAMES frames, paced at the frame rate in a window.
                benchPaced_ = windowed();
                for (; ran < frames && !runtime_->quitting(); ++ran) drawn += frame() ? 1 : 0;
                benchPaced_ = false;
            }
            const double cpuMs = (ProcessCpuSeconds() - cpu) * 1000,
                         mainCpuMs = (ThreadCpuSeconds() - mainCpu) * 1000;
            const double wallMs = ms(Clock::now() - wall);
            // A window closed (or SIGTERM) ends the idle frames early; they are counted as run.
            const int n = std::max(ran, 1);
            std::cout << std::setprecision(3) << "idle_frames " << ran << "\nidle_frames_drawn " << drawn
                      << "\ncpu_ms_per_idle_frame " << cpuMs / n << "\nmain_thread_cpu_ms_per_idle_frame "
                      << mainCpuMs / n << "\nwall_ms_per_idle_frame " << wallMs / n << "\n";
            if (options_.benchScript)
                std::cout << "idle_cpu_percent " << 100 * cpuMs / wallMs << "\nidle_wall_ms " << wallMs
                          << "\nidle_wakes " << wakes_ << "\n";
        }
        if (options_.benchScript && runtime_->hasAudio()) {
            const AudioSystem& audio = runtime_->audio();
            std::cout << "audio_device_rate " << audio.deviceFrequency() << "\naudio_period_frames "
                      << audio.devicePeriodFrames() << "\naudio_buffer_bytes " << audio.cachedBufferBytes()
                      << "\naudio_buffer_budget_bytes " << audio.bufferBudgetBytes()
                      << "\naudio_buffer_evictions " << audio.bufferEvictions() << "\naudio_buffer_releases "
                      << audio.bufferReleases() << "\n";
            if (auto latency = audio.deviceLatencyMs())
                std::cout << "audio_device_latency_ms " << *latency << "\n";
        }
        std::cout << "peak_rss_kb " << PeakRssKb() << std::endl;
        Quit();
        return 0;
    }

    // Removes the temporaries of killed writers from the data folder (ours by name, their writer
    // gone), once a run: at the frame after the first screen, or when the run ends before it.
    void SweepTemporaries() {
        if (sweep_ == Sweep::Done) return;
        sweep_ = Sweep::Done;
        RemoveDeadWritersTemporariesUnder(runtime_->dataFolder());
    }

    int RunHeadless() {
        int status = 0;
        if (options_.script) {
            status = driver_->RunScript(*options_.script);
        } else if (!app_.tourScript.empty()) {
            const std::string out = options_.tourDir ? *options_.tourDir : "honkaroo-tour";
            std::filesystem::create_directories(out);
            std::string script = app_.tourScript;
            for (std::size_t at; (at = script.find("$OUT")) != std::string::npos;) script.replace(at, 4, out);
            std::cout << "No display: taking the guided tour; screenshots go to " << out << "/\n";
            status = driver_->RunText(script, "tour");
        } else {
            status = driver_->RunText("advance 3", "headless run");
        }
        Quit();
        return status;
    }

  private:
    const HostOptions& options_;
    const AppDefinition& app_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<PixelCache> pixelCache_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<Driver> driver_;
    bool focusReported_ = false;
    bool audioOpenAsked_ = false;
    bool openAudio_ = false;
    enum class Sweep { AfterFirstScreen, Due, Done };
    Sweep sweep_ = Sweep::AfterFirstScreen;
    Clock::time_point lastFrame_;
    // When the next window frame is wanted, as the last frame left it; nothing while only an
    // event can change anything.
    std::optional<Clock::time_point> nextDue_;
    // A frame that background work on a wake asked for, sooner than nextDue_.
    std::optional<Clock::time_point> wakeFrameDue_;
    // When the next wake for background work is wanted, and when the last one ran.
    std::optional<Clock::time_point> nextWake_;
    Clock::time_point lastWake_;
    long long wakes_ = 0;
    long long framesRun_ = 0;
    bool lastFrameDrew_ = false;
    // Benchmarks: frames paced at the frame rate whatever is due (--bench FRAMES in a window),
    // and the end of a measurement, which ends any wait (--bench-seconds).
    bool benchPaced_ = false;
    std::optional<Clock::time_point> waitLimit_;
};

void PrintHelp(const AppDefinition& app, Driver* driver) {
    std::cout << "usage: " << app.name
              << " [--data-dir DIR] [--assets DIR] [--screen WxH] [--safe-area X,Y,W,H] [--seed N]\n"
                 "                [--headless] [--script FILE] [--step SECONDS] [--audio-out FILE.wav]\n"
                 "                [--tour DIR] [--bench FRAMES] [--virtual-mic]\n"
              << (app.subcommandHelp.empty() ? "" : app.subcommandHelp) << "\nflags:\n"
              << FlagsHelp();
    if (driver) {
        std::cout
            << "\nscript commands (one a line, # starts a comment; a failing command stops the run\n"
               "with a message naming the line and exit status 1):\n"
            << driver->Help()
            << "\naddresses: Type (first active object carrying it), Type.field (the object a field refers\n"
               "to), /Root/Child (a path of names), each optionally followed by [i] (the i-th child);\n"
               "@screen and @time address the host, @focus the widget with the keyboard focus.\n"
               "\nthe window (and the same keys in a script): Tab / Shift+Tab move the keyboard focus in\n"
               "reading order, the arrows move it within grids and lists, Enter acts on it; Escape is\n"
               "the back key; the app adds its own keys (see README).\n";
    }
    std::cout
        << "\nexit status: 0, 1 for a failing script, 2 for a bad command line, " << kExitAlreadyRunning
        << " when another copy runs on the\n"
           "data folder. One copy runs per data folder: a second start in a window brings the running\n"
           "copy's window to the front and exits 0. SIGHUP, SIGTERM and SIGINT quit through the app's\n"
           "quit steps, then exit with 128 plus the signal's number (SIGTERM and SIGINT in a window close\n"
           "it as the close button does: status 0).\n";
}

// Takes the data folder's lock, or hands over to the copy holding it. Null with `status` set
// when this copy must not run.
std::unique_ptr<InstanceLock> TakeInstanceLock(const HostOptions& options, const AppDefinition& app,
                                               const std::filesystem::path& dataFolder, int& status) {
    try {
        if (auto lock = InstanceLock::TryTake(dataFolder, app.name)) return lock;
    } catch (const IoError& e) {
        // A read-only folder takes no lock file, and no write either: run as before.
        if (::access(dataFolder.c_str(), W_OK) == 0) throw;
        std::cerr << "warning: " << e.what() << "; running without the one-copy lock\n";
        return InstanceLock::Unlocked(dataFolder, app.name);
    }
    const long pid = InstanceLock::HolderPid(dataFolder, app.name);
    const std::string holder = pid > 0 ? " (process " + std::to_string(pid) + ")" : "";
    const bool wantsWindow = !options.headless && !options.bench;
    if (wantsWindow && AskRunningCopyToRaise(dataFolder, app.name, 5000)) {
        std::cerr << app.name << ": already running on " << dataFolder.string() << holder
                  << "; raised its window\n";
        status = 0;
        return nullptr;
    }
    std::cerr << app.name << ": another copy" << holder << " is running on the data folder "
              << dataFolder.string() << "; quit it first, or pass --data-dir to run on another folder\n";
    status = kExitAlreadyRunning;
    return nullptr;
}

}  // namespace

std::filesystem::path FindAssetsFolder(const HostOptions& options, const std::string& app) {
    return FindAssets(options, app);
}

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

int RunApp(const std::vector<std::string>& args, const AppDefinition& app,
           std::chrono::steady_clock::time_point mainStarted) {
    HostOptions options;
    try {
        options = ParseFlags(args);
    } catch (const FlagError& e) {
        std::cerr << app.name << ": " << e.what() << "\n";
        return 2;
    }
    if (options.version) {
        std::cout << app.name << " " << HONKAROO_VERSION << "\n";
        return 0;
    }
    if (app.registerTypes) app.registerTypes();
    RegisterEngineTypes();

    std::filesystem::path dataFolder;
    try {
        dataFolder = ResolveDataFolder(options.dataDir);
        // A subcommand creates the folder itself if it writes there: a listing must not.
        if (options.positional.empty()) EnsureFolder(dataFolder);
    } catch (const std::exception& e) {
        std::cerr << app.name << ": " << e.what() << "\n";
        return 2;
    }
    if (!options.positional.empty()) {
        if (app.runSubcommand) {
            if (auto status = app.runSubcommand(options, dataFolder)) return *status;
        }
        std::cerr << app.name << ": unknown command '" << options.positional[0] << "' (see --help)\n";
        return 2;
    }

    // Help lists the driver's commands, which a host registers; it needs no window for that.
    if (options.help) options.headless = true;
    try {
        std::unique_ptr<InstanceLock> instance;
        if (!options.help) {
            int status = 0;
            instance = TakeInstanceLock(options, app, dataFolder, status);
            if (!instance) return status;
            InstallQuitSignalHandlers();
        }
        Host host(options, app, dataFolder);
        if (options.help) {
            PrintHelp(app, &host.driver());
            return 0;
        }
        host.Boot();
        int status = 0;
        if (options.bench) {
            status = host.RunBench(mainStarted, *options.bench);
        } else if (!host.windowed()) {
            status = host.RunHeadless();
        } else {
            try {
                instance->Listen();
            } catch (const IoError& e) {
                LogWarning(std::string(e.what()) + "; a second start cannot hand over to this window");
            }
            status = host.RunWindow(*instance);
        }
        host.SweepTemporaries();
        if (const int signal = PendingQuitSignal(); signal != 0) {
            // The window takes TERM and INT as a request to close, as it always has.
            if (!host.windowed() || signal == SIGHUP) status = 128 + signal;
        }
        return status;
    } catch (const std::exception& e) {
        std::cerr << app.name << ": " << e.what() << "\n";
        return 1;
    }
}

}  // namespace engine
