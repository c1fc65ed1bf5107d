/*
 * Brings the app up in two stages. The constructor prepares the asset folder and a runtime with
 * preferences, audio and screen size, but no game objects; Boot then creates the managers, loads
 * the tables and opens the start view, filling pointers such as data_ and start_. Those are null
 * until then, so StoredFavourites needs Boot first. Pointer helpers queue an event and run one
 * frame to deliver it. Warnings and errors gather in problems_, whose first entry is printed when
 * Boot fails.
 */
#pragma once

// The sound board screens as the app builds them: the shipped view and tile templates over a
// small test catalogue (three palette colours; categories of 8, 5 and 10 sounds), the data API
// on a fresh preference store, the ad facade over a scripted ad network (no interstitial ready
// unless a test says so), a main camera with its audio source on a loopback audio system, and
// the view manager showing the start view on a 540 x 960 screen. Frames render audio in step
// with the clock, as the host does.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_mgr.h"
#include "app/app_types.h"
#include "config/config_mgr.h"
#include "data/data_api_controller.h"
#include "data/game_setting_mgr.h"
#include "engine/assets/engine_types.h"
#include "engine/assets/resources.h"
#include "engine/assets/type_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/host/input.h"
#include "engine/host/prefs_store.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "foundation/observer.h"
#include "support/ads_test_support.h"
#include "support/audio_test_support.h"
#include "support/temp_dir.h"
#include "ui/framework/framework_types.h"
#include "ui/framework/view_mgr.h"
#include "ui/screens/screen_types.h"
#include "ui/screens/start_view.h"

namespace screens_test {

// Palette of the test catalogue: colours 0, 1 and 2.
inline const engine::Color kRed{1, 0, 0, 1};
inline const engine::Color kGreen{0, 1, 0, 1};
inline const engine::Color kBlue{0, 0, 1, 1};

class ScreensTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 1.0 / 60.0;

    explicit ScreensTest(std::uint64_t seed = 7) {
        // GoogleTest constructs the fixture anew for each test, so these registrations must bear
        // being repeated within one process.
        engine::RegisterEngineTypes();
        engine::RegisterUiTypes(engine::TypeRegistry::Instance());
        RegisterAppTypes();
        RegisterFrameworkTypes();
        RegisterScreenTypes();
        // Static state that outlives a test: a name left by an earlier test in the same process
        // would otherwise still be here.
        GameSettingMgr::TopicPlayName.clear();

        WriteCatalogue(folder_ / "assets");
        runtime_ = std::make_unique<engine::Runtime>(
            engine::Runtime::Options{.assetsRoot = folder_ / "assets", .seed = seed, .echoLog = false});
        runtime_->SetDataFolder(folder_);
        engine::RegisterEngineLoaders(runtime_->resources());
        engine::RegisterSpriteLoader(runtime_->resources());
        // The store's own messages are dropped, so they do not show up in problems_.
        runtime_->SetPrefs(
            std::make_unique<engine::PrefsStore>(folder_ / "prefs.json", [](const std::string&) {}));
        runtime_->SetAudio(std::make_unique<engine::AudioSystem>(audio_test::HeadlessOptions()));
        // Added after preferences and audio are set, so problems_ starts with what is logged from
        // here on.
        runtime_->log().AddListener([this](engine::LogLevel level, const std::string& message) {
            if (level != engine::LogLevel::Info) problems_.push_back(message);
        });
        // The safe area covers the full screen, so layouts see no notch or inset. A test for
        // insets has to change it.
        runtime_->screen().width = 540;
        runtime_->screen().height = 960;
        runtime_->screen().safeArea = {0, 0, 540, 960};
    }

    // Ended in the destructor body, while problems_ and the folder still exist for whatever the
    // runtime logs or writes on its way out.
    ~ScreensTest() override { runtime_.reset(); }

    // The managers, the canvas and the camera; favourites stored before the start view opens.
    void Boot(const std::vector<std::string>& favourites = {}) {
        engine::GameObject::Create("Observer")->AddComponent<Torvane::Base::DesignPattern::Observer>();
        engine::GameObject* managers = engine::GameObject::Create("Managers");
        data_ = managers->AddComponent<DataAPIController>();
        data_->OnInit();
        // Despite its name, the overload that takes a list stores it. An empty argument stores
        // nothing and leaves the data as OnInit made it.
        if (!favourites.empty()) data_->GetFavourLst(std::make_shared<std::vector<std::string>>(favourites));
        // Shared with the ad services, so a test can go on scripting the network through ads_
        // after it is installed. Initialized() comes after AdMgr::OnInit, when the manager is
        // already set up to hear it.
        ads_ = std::make_shared<ads_test::FakeAdNetwork>();
        services::InstallAdNetwork(ads_);
        adMgr_ = managers->AddComponent<AdMgr>();
        adMgr_->OnInit();
        ads_->Initialized();
        Advance(3.1);  // the adapter listens to the other formats from 3 s on
        config_ = managers->AddComponent<ConfigMgr>();
        config_->directory = "Config";
        bool loaded = false;
        config_->OnInit([&loaded] { loaded = true; });
        // Loading may finish inside OnInit, and then no frame is run; otherwise it gets at most
        // ten frames before the assertion fails.
        for (int i = 0; i < 10 && !loaded; ++i) Frame();
        // A failed ASSERT returns from Boot alone. The test body goes on with views_ and start_
        // still null unless it checks HasFatalFailure().
        ASSERT_TRUE(loaded) << (problems_.empty() ? "" : problems_[0]);

        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->AddComponent<engine::Camera>();
        camera->AddComponent<engine::AudioListener>();
        audio_ = camera->AddComponent<engine::AudioSource>();

        engine::GameObject* canvas = engine::CreateUiObject("Canvas", nullptr);
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>();
        engine::GameObject* anchor = engine::CreateUiObject("Views", canvas->transform());
        engine::RectOf(anchor)->StretchToParent();
        views_ = canvas->AddComponent<ViewMgr>();
        // Set before OnInit and SwitchView, so the manager has a parent for its views by the time
        // it opens one.
        views_->anchorView = anchor->transform();
        views_->OnInit();
        views_->SwitchView(ViewIndex::StartView);
        Advance(0.5);
        // The cast gives null both when no view is current and when another kind of view is, so
        // one assertion covers both.
        start_ = dynamic_cast<StartView*>(views_->currentView());
        ASSERT_NE(start_, nullptr) << (problems_.empty() ? "" : problems_[0]);
    }

    engine::Runtime& runtime() { return *runtime_; }
    engine::AudioSystem& audio() { return runtime_->audio(); }

    // The game runs first, then the same 1/60 s of audio, so a sound started in this frame can be
    // heard in its slice. Calling runtime().Frame directly would let the clock run ahead of the
    // sound.
    void Frame() {
        runtime_->Frame(kStep);
        runtime_->audio().Render(kStep);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Goes through Frame(), so audio keeps up: Advance(0.5) also renders 30 slices of sound.
    void Advance(double seconds) {
        const double target = runtime_->time().time + seconds;
        while (runtime_->time().time + 1e-9 < target) Frame();
    }

    // Pointer events at the centre of an object, through the event system.
    engine::Vector2 Centre(engine::GameObject* object) {
        // Layout is brought up to date first; an object placed or resized since the last frame
        // could otherwise report an old rectangle.
        engine::UiSystem::Of(*runtime_).UpdateLayout();
        const engine::Rect r = engine::RectOf(object)->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // One event per frame: a Down and an Up sent this way reach the event system in separate
    // frames.
    void Pointer(engine::PointerEvent::Type type, engine::Vector2 at) {
        engine::InputState::Of(*runtime_).QueuePointer({type, at, {}});
        Frame();
    }
    void Press(engine::GameObject* object) { Pointer(engine::PointerEvent::Type::Down, Centre(object)); }
    void Release(engine::GameObject* object) { Pointer(engine::PointerEvent::Type::Up, Centre(object)); }
    // The centre is measured once, so the Up lands where the Down did even if the press moves or
    // scales the object. Press followed by Release measures it again, and leaves room for frames
    // in between to test a hold.
    void Tap(engine::GameObject* object) {
        const engine::Vector2 at = Centre(object);
        Pointer(engine::PointerEvent::Type::Down, at);
        Pointer(engine::PointerEvent::Type::Up, at);
    }
    void Tap(const engine::Component* component) { Tap(component->gameObject()); }

    // The active children of a list's container.
    static std::vector<engine::GameObject*> ActiveChildren(const engine::Transform* container) {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* child : container->children()) {
            // Tests the child's own flag, so children of a hidden container still count. Objects
            // waiting to be destroyed are still among the children and are left out here.
            if (child->gameObject()->activeSelf() && !child->gameObject()->destroyPending())
                out.push_back(child->gameObject());
        }
        return out;
    }

    std::vector<std::string> StoredFavourites() const {
        // A missing list reads the same as an empty one. The result is a copy, so changing it does
        // not touch the stored data.
        auto stored = data_->GetFavourLst();
        return stored ? *stored : std::vector<std::string>{};
    }

    static void ExpectColor(const engine::Color& actual, const engine::Color& expected,
                            const std::string& what) {
        // The tolerance is finer than one step of an 8-bit channel (1/255, about 0.0039), so a
        // colour one step off fails. EXPECT lets all four channels report.
        EXPECT_NEAR(actual.r, expected.r, 1e-3) << what;
        EXPECT_NEAR(actual.g, expected.g, 1e-3) << what;
        EXPECT_NEAR(actual.b, expected.b, 1e-3) << what;
        EXPECT_NEAR(actual.a, expected.a, 1e-3) << what;
    }

    std::vector<std::string> problems_;
    // Borrowed pointers, filled in by Boot; the fixture does not own what they point to.
    DataAPIController* data_ = nullptr;
    std::shared_ptr<ads_test::FakeAdNetwork> ads_;
    AdMgr* adMgr_ = nullptr;
    ConfigMgr* config_ = nullptr;
    engine::AudioSource* audio_ = nullptr;
    ViewMgr* views_ = nullptr;
    StartView* start_ = nullptr;

  private:
    // The shipped content, except the catalogue tables, which are the test's own.
    static void WriteCatalogue(const std::filesystem::path& assets) {
        std::filesystem::create_directories(assets / "Config");
        std::filesystem::create_directories(assets / "TestTopics");
        for (const auto& entry : std::filesystem::directory_iterator(HONKAROO_SOURCE_ASSETS)) {
            // These two must not be linked: Config already exists as a real folder, so making the
            // link would throw, and writing AdConfig.json through a link would overwrite the
            // shipped file.
            if (entry.path().filename() == "Config" || entry.path().filename() == "AdConfig.json") continue;
            // Links save copying the assets, and remove_all deletes the links without following
            // them. Writing to a linked path from a test would still change the source tree.
            std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
        }
        std::ofstream(assets / "AdConfig.json") << ads_test::AdConfigJson(30);
        // Ids and values must stay in step with kRed, kGreen and kBlue above.
        std::ofstream(assets / "Config" / "ConfigColor.json") << R"({"type": "ConfigColor", "records": [
            {"id": 0, "color": [1, 0, 0, 1]}, {"id": 1, "color": [0, 1, 0, 1]}, {"id": 2, "color": [0, 0, 1, 1]}]})";
        // Categories 1 and 3 point at shipped topics, so their 8 and 10 sounds depend on the
        // shipped files; only "Five" has its content fixed here. None is locked behind a reward.
        std::ofstream(assets / "Config" / "ConfigMiniGame.json") << R"({"type": "ConfigMiniGame", "records": [
            {"id": 1, "title": "Air Horns", "isLockWithReward": false, "image": "Sprites/Categories/air_horns",
             "_topic": "Topics/AirHorns"},
            {"id": 2, "title": "Five", "isLockWithReward": false, "image": "Sprites/Categories/crowd",
             "_topic": "TestTopics/Five"},
            {"id": 3, "title": "Animals", "isLockWithReward": false, "image": "Sprites/Categories/animals",
             "_topic": "Topics/Animals"}]})";
        // The icons and sounds are shipped ones reached through the links, so renaming one of them
        // in the source assets breaks this topic.
        std::ofstream(assets / "TestTopics" / "Five.json") << R"({"type": "TopicData", "nameTocpic": "Five",
            "_topics": [
              {"NameElement": "Applause", "Icon": "Sprites/Sounds/applause", "Audio": "Sounds/Crowd/applause"},
              {"NameElement": "Golf Clap", "Icon": "Sprites/Sounds/golf_clap", "Audio": "Sounds/Crowd/golf_clap"},
              {"NameElement": "Big Cheer", "Icon": "Sprites/Sounds/big_cheer", "Audio": "Sounds/Crowd/big_cheer"},
              {"NameElement": "Laugh Track", "Icon": "Sprites/Sounds/laugh_track", "Audio": "Sounds/Crowd/laugh_track"},
              {"NameElement": "Aww", "Icon": "Sprites/Sounds/aww", "Audio": "Sounds/Crowd/aww"}]})";
    }

    test_support::TempDir folder_{"honkaroo-screens"};  // declared first: it outlives the runtime
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace screens_test
