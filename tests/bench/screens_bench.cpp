// What the sound board screens cost per frame, and how soon a press on the play button is
// heard. Set up as the app does it (shipped templates and catalogue, data API, view manager,
// main camera with its audio source on a loopback audio system), without ads.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app_types.h"
#include "config/config_mgr.h"
#include "data/data_api_controller.h"
#include "engine/assets/engine_types.h"
#include "engine/assets/resources.h"
#include "engine/assets/type_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/host/input.h"
#include "engine/host/prefs_store.h"
#include "engine/render/offscreen.h"
#include "engine/render/redraw_tracker.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "library/my_sounds.h"
#include "ui/framework/framework_types.h"
#include "ui/framework/view_mgr.h"
#include "ui/screens/handle_play.h"
#include "ui/screens/home_content.h"
#include "ui/screens/mini_content.h"
#include "ui/screens/play_view.h"
#include "ui/screens/screen_types.h"
#include "ui/screens/search_box.h"
#include "ui/screens/start_view.h"

using namespace engine;

namespace {

constexpr double kStep = 1.0 / 60.0;

// An index of `count` sounds as `honkaroo add` writes it (titles from a small vocabulary and a
// number, so a query matches many or few).
void WriteLibrary(const std::filesystem::path& folder, int count) {
    static const char* kWords[] = {"Kazoo",  "Honk",  "Boing", "Splat", "Whoosh", "Quack",  "Zap",
                                   "Clang",  "Pop",   "Toot",  "Bonk",  "Fizz",   "Squeak", "Thud",
                                   "Wobble", "Yodel", "Beep",  "Crash", "Drum",   "Bell"};
    std::string text = "{\"version\": 1,\n\"sounds\": [";
    for (int i = 0; i < count; ++i) {
        char id[17];
        std::snprintf(id, sizeof id, "%016x", i);
        const std::string title =
            std::string(kWords[i % 20]) + " " + kWords[(i / 20) % 20] + " " + std::to_string(i);
        text += (i ? ",\n" : "\n") + std::string("[\"") + id + "\",\"" + title + "\",\"clip-" +
                std::to_string(i) + ".wav\",-3.0,0.25]";
    }
    text += "],\n\"ignored\": []}\n";
    std::ofstream(folder / "library.json") << text;
}

// The app's screens in a runtime of their own, on a screen of the given size.
class Board {
  public:
    // `librarySounds`: a generated library of that many sounds in the data folder (its index
    // only: opening, scrolling and searching the list read no audio).
    Board(int width, int height, int librarySounds = 0) {
        RegisterEngineTypes();
        RegisterUiTypes(TypeRegistry::Instance());
        RegisterAppTypes();
        RegisterFrameworkTypes();
        RegisterScreenTypes();
        folder_ =
            std::filesystem::temp_directory_path() / ("honkaroo-screens-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        if (librarySounds > 0) WriteLibrary(folder_, librarySounds);
        runtime_ = std::make_unique<Runtime>(
            Runtime::Options{.assetsRoot = HONKAROO_SOURCE_ASSETS, .seed = 7, .echoLog = false});
        runtime_->SetDataFolder(folder_);
        RegisterEngineLoaders(runtime_->resources());
        RegisterSpriteLoader(runtime_->resources());
        runtime_->SetPrefs(std::make_unique<PrefsStore>(folder_ / "prefs.json", [](const std::string&) {}));
        AudioSystemOptions audio;
        audio.mode = AudioMode::Loopback;
        audio.captureToMemory = true;
        runtime_->SetAudio(std::make_unique<AudioSystem>(audio));
        runtime_->screen().width = width;
        runtime_->screen().height = height;
        runtime_->screen().safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};

        GameObject* managers = GameObject::Create("Managers");
        managers->AddComponent<DataAPIController>()->OnInit();
        managers->AddComponent<MySoundsMgr>();
        auto* config = managers->AddComponent<ConfigMgr>();
        config->directory = "Config";
        bool loaded = false;
        config->OnInit([&loaded] { loaded = true; });
        while (!loaded) Frame();
        GameObject* camera = GameObject::Create("Main Camera");
        camera->AddComponent<Camera>();
        audio_ = camera->AddComponent<AudioSource>();
        GameObject* canvas = CreateUiObject("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        GameObject* anchor = CreateUiObject("Views", canvas->transform());
        RectOf(anchor)->StretchToParent();
        views_ = canvas->AddComponent<ViewMgr>();
        views_->anchorView = anchor->transform();
        views_->OnInit();
        views_->SwitchView(ViewIndex::StartView);
        for (int i = 0; i < 60; ++i) Frame();
    }
    ~Board() {
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    void Frame() {
        runtime_->Frame(kStep);
        runtime_->audio().Render(kStep);
    }
    // Opens the first sound of the first category, as two taps would.
    PlayView* OpenPlayer() {
        auto* start = dynamic_cast<StartView*>(views_->currentView());
        auto* home = static_cast<HomeContent*>(start->_homeContent.get());
        Tap(home->_parentContent->GetChild(0)->gameObject());
        for (int i = 0; i < 30; ++i) Frame();
        Tap(home->_miniContent->_parentContent->GetChild(0)->gameObject());
        for (int i = 0; i < 30; ++i) Frame();
        return dynamic_cast<PlayView*>(views_->currentView());
    }
    void Pointer(PointerEvent::Type type, GameObject* object) {
        UiSystem::Of(*runtime_).UpdateLayout();
        const Rect r = RectOf(object)->screenRect();
        InputState::Of(*runtime_).QueuePointer({type, {r.x + r.width / 2, r.y + r.height / 2}, {}});
    }
    void Tap(GameObject* object) {
        Pointer(PointerEvent::Type::Down, object);
        Frame();
        Pointer(PointerEvent::Type::Up, object);
        Frame();
    }

    Runtime& runtime() { return *runtime_; }
    AudioSource* audio() const { return audio_; }
    StartView* start() const { return dynamic_cast<StartView*>(views_->currentView()); }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<Runtime> runtime_;
    ViewMgr* views_ = nullptr;
    AudioSource* audio_ = nullptr;
};

// A frame as the window runs it when nothing moves: the runtime's frame, then the draw list
// compared with the one shown. `redraws` counts frames whose list changed (a window redraws
// only those).
void BM_StartViewIdleFrame(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DrawList shown, list;
    UiSystem::Of(board.runtime()).BuildDrawList(shown);
    int redraws = 0;
    for (auto _ : state) {
        board.Frame();
        UiSystem::Of(board.runtime()).BuildDrawList(list);
        if (!(list == shown)) {
            ++redraws;
            std::swap(shown, list);
        }
    }
    state.counters["redraws"] = redraws;
    state.counters["commands"] = static_cast<double>(shown.commands.size());
}

// A frame of the player while a looping play pulses the icon and ripples the ring: the
// runtime's frame, the audio it renders, and with range(2) = 1 a whole software redraw, with
// range(2) = 2 a software redraw of what changed only (RedrawTracker's region), as the
// displays draw it.
void BM_PlayerPlayingFrame(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    PlayView* player = board.OpenPlayer();
    player->_toggleLoop->SetIsOn(true);
    GameObject* play = player->gameObject()->GetComponentInChildren<HandlePlay>()->gameObject();
    board.Tap(play);
    const int draw = static_cast<int>(state.range(2));
    DrawList list;
    UiSystem::Of(board.runtime()).BuildDrawList(list);
    OffscreenTarget target(list.width, list.height);
    RedrawTracker tracker;
    DrawList first = list;
    tracker.NeedsDraw(first);
    target.Draw(tracker.shown());
    double changedArea = 0;
    long long frames = 0;
    for (auto _ : state) {
        board.Frame();
        if (draw == 0) continue;
        UiSystem::Of(board.runtime()).BuildDrawList(list);
        if (draw == 1) {
            target.Draw(list);
            continue;
        }
        if (!tracker.NeedsDraw(list)) continue;
        const ClipRect* region = tracker.changedRegion();
        target.Draw(tracker.shown(), region);
        changedArea += region ? static_cast<double>(region->width) * region->height
                              : 1.0 * target.width() * target.height();
        ++frames;
    }
    board.runtime().audio().ClearCaptured();
    state.counters["playing"] = board.audio()->isPlaying() ? 1 : 0;
    state.counters["commands"] = static_cast<double>(list.commands.size());
    if (draw == 2 && frames > 0) {
        state.counters["redrawn_share"] =
            changedArea / frames / (static_cast<double>(target.width()) * target.height());
    }
}

// From the pointer-down on the play button to the first audible sample of what is heard, in
// audio periods; one press and release per iteration (the time is not the point).
void BM_PressToFirstSound(benchmark::State& state) {
    Board board(540, 960);
    PlayView* player = board.OpenPlayer();
    GameObject* play = player->gameObject()->GetComponentInChildren<HandlePlay>()->gameObject();
    AudioSystem& audio = board.runtime().audio();
    double periods = 0, worst = 0;
    int presses = 0;
    for (auto _ : state) {
        audio.ClearCaptured();
        // The press is taken at the start of the next frame; its audio is what that frame
        // renders, so latency counts from the frame's first captured sample.
        board.Pointer(PointerEvent::Type::Down, play);
        board.Frame();
        const auto& c = audio.captured();
        std::size_t first = c.size();
        for (int extra = 0; extra < 10 && first == c.size(); ++extra) {
            for (std::size_t i = 0; i < c.size(); i += 2) {
                if (std::fabs(c[i]) > 1e-4f || std::fabs(c[i + 1]) > 1e-4f) {
                    first = i;
                    break;
                }
            }
            if (first == c.size()) board.Frame();
        }
        const double p = static_cast<double>(first / 2) / audio.periodFrames();
        periods += p;
        worst = std::max(worst, p);
        ++presses;
        board.Pointer(PointerEvent::Type::Up, play);
        for (int i = 0; i < 6; ++i) board.Frame();
    }
    state.counters["periods"] = presses ? periods / presses : 0;
    state.counters["worst_periods"] = worst;
    state.counters["period_ms"] = 1000.0 * audio.periodFrames() / AudioSystem::kSampleRate;
}

// The list a benchmark opens: My sounds when it holds `sounds`, else the catalogue's first pack.
std::shared_ptr<TopicData> ListTopic(int sounds) {
    return sounds > 0 ? MySoundsMgr::Current()->Topic()
                      : ConfigMgr::Instance()->_ConfigMiniGame()->GetAllRecord()[0].Topic();
}

}  // namespace

// Opening the category list: with range(0) sounds in My sounds (the list opened is My sounds),
// or with an empty library the first pack of the catalogue, as the baseline. The iteration is
// the list's set-up and the frame that lays it out; `tiles` counts the tiles that exist.
void BM_OpenList(benchmark::State& state) {
    const int sounds = static_cast<int>(state.range(0));
    Board board(540, 960, sounds);
    auto* home = static_cast<HomeContent*>(board.start()->_homeContent.get());
    MiniContent* list = home->_miniContent.get();
    std::shared_ptr<TopicData> topic = ListTopic(sounds);
    for (auto _ : state) {
        list->OnSetup(topic.get());
        board.Frame();
        state.PauseTiming();
        list->OnHide();
        for (int i = 0; i < 12; ++i) board.Frame();
        state.ResumeTiming();
    }
    list->OnSetup(topic.get());
    board.Frame();
    state.counters["sounds"] = static_cast<double>(topic->_topics.size());
    state.counters["tiles"] = list->_parentContent->childCount();
}

// A frame while the open list scrolls by 37 units a frame, down to the end and back up, each
// frame laid out and drawn into a list of draw commands as the window would.
void BM_ScrollListFrame(benchmark::State& state) {
    const int sounds = static_cast<int>(state.range(0));
    Board board(540, 960, sounds);
    auto* home = static_cast<HomeContent*>(board.start()->_homeContent.get());
    MiniContent* list = home->_miniContent.get();
    std::shared_ptr<TopicData> topic = ListTopic(sounds);
    list->OnSetup(topic.get());
    for (int i = 0; i < 12; ++i) board.Frame();
    auto* content = dynamic_cast<RectTransform*>(list->_parentContent.get());
    DrawList drawn;
    float direction = 37;
    int most = 0;
    for (auto _ : state) {
        content->anchoredPosition.y += direction;
        board.Frame();
        UiSystem::Of(board.runtime()).BuildDrawList(drawn);
        if (content->anchoredPosition.y <= 0 || content->anchoredPosition.y + 800 >= content->rect().height)
            direction = -direction;
        most = std::max(most, content->childCount());
    }
    state.counters["tiles"] = most;
}

// One keystroke in the search field: the query alternates between "ho" and "hor", so each
// iteration filters every pack and My sounds again and rebinds the result tiles (at most 60).
void BM_SearchKeystroke(benchmark::State& state) {
    Board board(540, 960, static_cast<int>(state.range(0)));
    SearchBox* search = board.start()->gameObject()->GetComponentInChildren<SearchBox>();
    search->_field->Focus();
    search->_field->SetText("ho");
    board.Frame();
    bool longer = true;
    for (auto _ : state) {
        search->_field->SetText(longer ? "hor" : "ho");
        longer = !longer;
    }
    state.counters["shown"] = static_cast<double>(search->_resultTitles.size());
}

BENCHMARK(BM_OpenList)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollListFrame)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchKeystroke)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartViewIdleFrame)->Args({540, 960})->Args({1080, 2280})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerPlayingFrame)
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({540, 960, 2})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 2})
    ->Args({1080, 2280, 0})
    ->Args({1080, 2280, 1})
    ->Args({1080, 2280, 2})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PressToFirstSound)->Iterations(20)->Unit(benchmark::kMillisecond);
