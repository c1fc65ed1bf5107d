// A long stretch of use of the whole app (the shipped scenes, assets and house ads) on the
// simulated clock: a user goes through the tabs, opens sounds from every sound pack, the hot
// list, the meme tab and the favourites, holds play, plays on loop and after a timer, marks and
// unmarks favourites, asks to quit and says no, leaves the app and comes back, and closes every
// house ad once its countdown allows. At checkpoints (the home tab, nothing open, nothing
// playing) the live objects, components, routines, tweens, one-shot voices and mixer buffers
// must equal those at the first checkpoint, which comes after every sound has been played once
// and one visit has been through every screen; the resident memory may grow by less than
// kRssSlackKb; and nothing may be logged at warning or error level.
//
// Default run: 20 simulated minutes after the warm-up. HONKAROO_LONG_TESTS=1: 24 hours in all,
// a checkpoint every hour.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/honkaroo_app.h"
#include "data/data_api_controller.h"
#include "engine/assets/engine_types.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/host/driver.h"
#include "engine/host/prefs_store.h"
#include "engine/host/ui_commands.h"
#include "engine/tween/tween.h"
#include "services/ad_network/full_screen_ad.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr double kStep = 1.0 / 30;  // a 30 fps frame: 24 simulated hours in a few real minutes
constexpr double kShortRun = 20 * 60;
constexpr double kLongRun = 24 * 3600;
constexpr double kShortInterval = 5 * 60;
constexpr double kLongInterval = 3600;
// Allocator slack: memory freed is not always handed back to the system at once.
constexpr long kRssSlackKb = 8 * 1024;
// AddressSanitizer keeps freed memory in quarantine (up to 256 MB) and adds its own shadow, so
// resident memory measures the sanitizer, not the app; the counts are still checked there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRssIsMeaningful = false;
#else
constexpr bool kRssIsMeaningful = true;
#endif

bool LongMode() {
    const char* value = std::getenv("HONKAROO_LONG_TESTS");
    return value && std::string(value) == "1";
}

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

struct Checkpoint {
    double time = 0;
    std::size_t objects = 0;
    std::size_t components = 0;
    std::size_t routines = 0;
    std::size_t tweens = 0;
    std::size_t oneShots = 0;
    std::size_t clipBuffers = 0;
    long rssKb = 0;

    std::string Describe() const {
        std::ostringstream out;
        out << "t=" << time / 3600 << "h objects=" << objects << " components=" << components
            << " routines=" << routines << " tweens=" << tweens << " one-shots=" << oneShots
            << " clip-buffers=" << clipBuffers << " rss=" << rssKb << "KB";
        return out.str();
    }
};

// The app as the host runs it headless, driven through the driver's commands.
class SoakTest : public testing::Test, public engine::DriverHost {
  protected:
    SoakTest() {
        const engine::AppDefinition app = HonkarooApp();
        app.registerTypes();
        engine::RegisterEngineTypes();
        runtime_ = std::make_unique<engine::Runtime>(
            engine::Runtime::Options{.assetsRoot = HONKAROO_SOURCE_ASSETS, .seed = 11, .echoLog = false});
        runtime_->log().AddListener([this](engine::LogLevel level, const std::string& message) {
            if (level != engine::LogLevel::Info) Problem(message);
        });
        engine::ScreenState& screen = runtime_->screen();
        screen.width = 540;
        screen.height = 960;
        screen.safeArea = {0, 0, 540, 960};
        runtime_->SetDataFolder(folder_);
        runtime_->SetPrefs(std::make_unique<engine::PrefsStore>(
            folder_ / "prefs.json", [this](const std::string& message) { Problem(message); }));
        engine::AudioSystemOptions audio;
        audio.mode = engine::AudioMode::Loopback;
        audio.warn = [this](const std::string& message) { Problem(message); };
        runtime_->SetAudio(std::make_unique<engine::AudioSystem>(audio));
        engine::RegisterEngineLoaders(runtime_->resources());
        runtime_->scenes().SetBuildList(app.buildList);
        driver_ = std::make_unique<engine::Driver>(*this);
        engine::AddUiCommands(*driver_);
        app.addDriverCommands(*driver_);
        runtime_->scenes().LoadScene(0);
    }

    ~SoakTest() override {
        driver_.reset();
        runtime_.reset();
    }

    // ---- DriverHost
    engine::Runtime& runtime() override { return *runtime_; }
    double step() const override { return kStep; }
    void RunFrame() override {
        runtime_->Frame(kStep);
        runtime_->audio().Render(kStep);
        if (!focusReported_) {  // as the host: focus is reported once the app is up
            focusReported_ = true;
            SetFocus(true);
        }
    }
    void SetFocus(bool hasFocus) override {
        runtime_->screen().hasFocus = hasFocus;
        runtime_->SendFocus(hasFocus);
    }
    void Quit() override { runtime_->Quit(); }
    void Screenshot(const fs::path&) override { throw engine::DriverError("the soak takes no screenshots"); }

    void Problem(const std::string& message) {
        if (problems_.size() < 20) problems_.push_back(Now() + message);
    }
    std::string Now() const { return "at " + std::to_string(runtime_->time().time) + " s: "; }

    // One driver line; a failing one ends the soak with the line and the simulated time.
    void Do(const std::string& line) {
        try {
            driver_->RunLine(line);
        } catch (const std::exception& error) {
            throw std::runtime_error(Now() + "'" + line + "': " + error.what());
        }
    }
    void Advance(double seconds) {
        std::ostringstream line;
        line << "advance " << seconds;
        Do(line.str());
        CloseAds();
    }
    bool Shown(const std::string& address) const {
        const engine::GameObject* object = driver_->Resolve(address);
        return object && object->activeInHierarchy();
    }
    int ActiveChildren(const std::string& address) const {
        const engine::GameObject* object = driver_->Resolve(address);
        if (!object) return 0;
        int count = 0;
        for (const engine::Transform* child : object->transform()->children())
            count += child->gameObject()->activeSelf() ? 1 : 0;
        return count;
    }

    // Every house ad on screen is closed as soon as its countdown lets the close button work.
    void CloseAds() {
        while (engine::GameObject* ad = driver_->Resolve("FullScreenAd")) {
            const auto* overlay = ad->GetComponent<services::FullScreenAd>();
            const double shownUntil = runtime_->time().time + 120;
            while (!overlay->closable) {
                if (runtime_->time().time > shownUntil)
                    throw std::runtime_error(Now() + "an ad never became closable");
                Do("advance 0.5");
            }
            Do("tap FullScreenAd._btnClose");
            Do("advance 0.5");
            ++adsClosed_;
        }
    }

    // A tap on a list item; an interstitial may come first. The player must then be up.
    void OpenSound(const std::string& item) {
        Do("tap " + item);
        Advance(0.6);
        Advance(0.4);
        if (!Shown("PlayView")) throw std::runtime_error(Now() + "'" + item + "' did not open the player");
        ++soundsOpened_;
    }
    void Back() {
        Do("tap PlayView._btnBack");
        Advance(0.6);
        if (!Shown("StartView")) throw std::runtime_error(Now() + "back did not return to the start view");
    }
    void Tab(const std::string& button) {
        Do("tap StartView." + button);
        Advance(0.4);
    }
    void Hold(double seconds) {
        Do("press HandlePlay");
        Advance(seconds);
        Do("release HandlePlay");
        Advance(0.3);
    }

    // One visit: a pack and one of its sounds (held, marked), a hot sound (looped, marked), the
    // meme tab (a sound after a 15 s timer), the favourites (each opened and unmarked, so the
    // list ends as it began), a quit question answered no and a trip away from the app when
    // asked; then an idle pause.
    void Visit(int pack, bool quitQuestion, bool tripAway) {
        Tab("_btnHome");
        Do("tap HomeContent._parentContent[" + std::to_string(pack) + "]");
        Advance(0.4);
        const int packSounds = ActiveChildren("MiniContent._parentContent");
        if (packSounds == 0)
            throw std::runtime_error(Now() + "pack " + std::to_string(pack) + " shows no sounds");
        OpenSound("MiniContent._parentContent[" + std::to_string(Pick(packSounds)) + "]");
        Hold(0.5 + Pick(30) / 10.0);
        Do("tap PlayView._btnFavour");
        Back();
        Do("tap MiniContent._btnBack");
        Advance(0.4);

        Tab("_btnHot");
        OpenSound("HotContent._parentContents[" +
                  std::to_string(Pick(ActiveChildren("HotContent._parentContents"))) + "]");
        Do("tap PlayView._toggleLoop");
        Do("tap HandlePlay");
        Advance(1 + Pick(8));
        Do("tap HandlePlay");
        Do("tap PlayView._btnFavour");
        Back();

        Tab("_btnMeme");
        OpenSound("MemeContent._parentContents[" +
                  std::to_string(Pick(ActiveChildren("MemeContent._parentContents"))) + "]");
        Do("choose PlayView._dropTimer 1");
        Advance(17);
        Do("tap HandlePlay");  // the timer started a repeat; one tap stops it
        Advance(0.3);
        Back();

        Tab("_btnFavourist");
        for (int guard = 0; !StoredFavourites().empty(); ++guard) {
            if (guard == 5) throw std::runtime_error(Now() + "the favourites do not empty");
            OpenSound("FavouristContent._parentContents[0]");
            Do("tap PlayView._btnFavour");
            Back();
        }

        Tab("_btnHome");
        if (quitQuestion) {
            Do("key Escape down");
            Do("key Escape up");
            Advance(0.5);
            engine::GameObject* question = driver_->Resolve("DialogExit");
            if (!question || !question->activeInHierarchy())
                throw std::runtime_error(Now() + "the back key asked nothing");
            Do("tap " + question->path() + "/Panel/No");
            Advance(0.5);
        }
        if (tripAway) {
            Do("focus false");
            Advance(5 + Pick(120));
            Do("focus true");
            Advance(1);  // an app-open ad on the return is closed here
        }
        Advance(5 + Pick(40));
    }

    // Every sound of every pack and of the meme tab opened and played once, so that every clip
    // the catalogue holds has been loaded and handed to the mixer before the first checkpoint.
    void OpenEverySound(int packs) {
        for (int pack = 0; pack < packs; ++pack) {
            Tab("_btnHome");
            Do("tap HomeContent._parentContent[" + std::to_string(pack) + "]");
            Advance(0.4);
            const int sounds = ActiveChildren("MiniContent._parentContent");
            for (int i = 0; i < sounds; ++i) {
                OpenSound("MiniContent._parentContent[" + std::to_string(i) + "]");
                Hold(0.2);
                Back();
            }
            Do("tap MiniContent._btnBack");
            Advance(0.4);
        }
        Tab("_btnMeme");
        const int memes = ActiveChildren("MemeContent._parentContents");
        for (int i = 0; i < memes; ++i) {
            OpenSound("MemeContent._parentContents[" + std::to_string(i) + "]");
            Hold(0.2);
            Back();
        }
    }

    std::vector<std::string> StoredFavourites() const {
        auto stored = DataAPIController::Instance()->GetFavourLst();
        return stored ? *stored : std::vector<std::string>{};
    }
    int Pick(int below) {
        return below <= 1 ? 0 : static_cast<int>(random_() % static_cast<unsigned>(below));
    }

    Checkpoint Measure() {
        Advance(3);  // fades and settles end; anything they destroy goes
        Checkpoint c;
        c.time = runtime_->time().time;
        c.objects = runtime_->world().objectCount();
        for (const auto& object : runtime_->world().objects()) c.components += object->components().size();
        c.routines = runtime_->routines().count();
        c.tweens = runtime_->tweens().activeCount();
        c.oneShots = runtime_->audio().oneShotSourceCount();
        c.clipBuffers = runtime_->audio().cachedBufferCount();
        c.rssKb = ResidentKb();
        return c;
    }

    std::vector<std::string> problems_;
    int adsClosed_ = 0;
    int soundsOpened_ = 0;

  private:
    test_support::TempDir folder_{"honkaroo-soak"};  // declared first: it outlives the runtime
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::Driver> driver_;
    std::mt19937 random_{20250611};
    bool focusReported_ = false;
};

TEST_F(SoakTest, ObjectCountsAndMemoryStayFlatOverHoursOfUse) {
    const double length = LongMode() ? kLongRun : kShortRun;
    const double interval = LongMode() ? kLongInterval : kShortInterval;
    std::vector<Checkpoint> checkpoints;
    try {
        Advance(8);  // start-up; the app-open ad is closed
        ASSERT_TRUE(Shown("StartView")) << (problems_.empty() ? "" : problems_[0]);
        std::printf("soak start-up: checkpoint %s\n", Measure().Describe().c_str());
        const int packs = ActiveChildren("HomeContent._parentContent");
        ASSERT_GT(packs, 0);
        // The warm-up: every sound once, and one visit that asks to quit and leaves the app, so
        // that every view, list item, dialog and ad overlay has been made once.
        OpenEverySound(packs);
        Visit(0, true, true);
        int visits = 1;
        checkpoints.push_back(Measure());
        std::printf("soak warm-up: %d sounds opened, %d ads closed; checkpoint %s\n", soundsOpened_,
                    adsClosed_, checkpoints.back().Describe().c_str());
        const double end = LongMode() ? length : checkpoints[0].time + length;
        double next = checkpoints[0].time + interval;
        while (checkpoints.back().time < end) {
            const int pack = Pick(packs);
            const bool quitQuestion = Pick(4) == 0;
            const bool tripAway = Pick(5) == 0;
            Visit(pack, quitQuestion, tripAway);
            ++visits;
            if (runtime().time().time >= std::min(next, end)) {
                checkpoints.push_back(Measure());
                std::printf("soak checkpoint %s\n", checkpoints.back().Describe().c_str());
                next += interval;
            }
        }
        std::printf("soak: %d visits, %d sounds opened, %d ads closed, %.1f simulated hours\n", visits,
                    soundsOpened_, adsClosed_, runtime().time().time / 3600);
    } catch (const std::exception& error) {
        FAIL() << error.what() << (problems_.empty() ? "" : "\nfirst problem logged: " + problems_[0]);
    }

    EXPECT_TRUE(problems_.empty()) << problems_.size() << " warnings or errors; the first: " << problems_[0];
    ASSERT_GE(checkpoints.size(), 2u);
    EXPECT_GT(adsClosed_, 0) << "no ad was shown: the soak did not exercise the ads";
    const Checkpoint& first = checkpoints.front();
    const Checkpoint& last = checkpoints.back();
    std::printf("soak first %s\nsoak last  %s\n", first.Describe().c_str(), last.Describe().c_str());
    for (const Checkpoint& c : checkpoints) {
        SCOPED_TRACE(c.Describe());
        EXPECT_EQ(c.objects, first.objects);
        EXPECT_EQ(c.components, first.components);
        EXPECT_EQ(c.routines, first.routines);
        EXPECT_EQ(c.tweens, first.tweens);
        EXPECT_EQ(c.oneShots, first.oneShots);
        EXPECT_EQ(c.clipBuffers, first.clipBuffers);
        if (kRssIsMeaningful) {
            EXPECT_LT(c.rssKb - first.rssKb, kRssSlackKb)
                << "resident memory grew from " << first.rssKb << " KB";
        }
    }
    RecordProperty("checkpoints", static_cast<int>(checkpoints.size()));
    RecordProperty("rss_first_kb", std::to_string(first.rssKb));
    RecordProperty("rss_last_kb", std::to_string(last.rssKb));
}

}  // namespace
