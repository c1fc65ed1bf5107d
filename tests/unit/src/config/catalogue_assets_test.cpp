// Walks the shipped catalogue in assets/ through the runtime, the way start-up and the lists
// read it: the tables through ConfigMgr, the topics they reference, every clip and icon.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/config_mgr.h"
#include "config/config_types.h"
#include "engine/assets/engine_types.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = HONKAROO_SOURCE_ASSETS;
constexpr double kShortest = 0.3, kLongest = 4.0;  // seconds
constexpr float kFullScale = 0.9886f;              // -0.1 dBFS: anything above is clipping
constexpr float kAudible = 0.01f;                  // -40 dBFS
constexpr double kHeadWindow = 0.010;              // seconds in which the sound must start

// Relative luminance of an sRGB colour (0 black .. 1 white).
double Luminance(const engine::Color& c) {
    // Undoes the sRGB curve, which is linear near black and a power above 0.04045. A channel of
    // 0.5 becomes about 0.214.
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so a grey has the luminance of its single linear channel: 0.5 grey
    // gives about 0.214 and white gives 1.
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// Gives each test a fresh runtime over the shipped assets, so nothing a previous test loaded or
// decoded carries over. LoadCatalogue brings up the tables and Topics gathers what they lead to;
// the tests then check the results against the limits above.
class CatalogueAssetsTest : public ::testing::Test {
  protected:
    CatalogueAssetsTest() : runtime_({.assetsRoot = kAssets, .seed = 1, .echoLog = false}) {
        engine::RegisterEngineTypes();
        engine::RegisterEngineLoaders(runtime_.resources());
        RegisterConfigTypes();
        // Only errors are kept, not warnings. They are printed when the tables fail to call back,
        // to show why; no test checks the list by itself.
        runtime_.log().AddListener([this](engine::LogLevel level, const std::string& message) {
            if (level == engine::LogLevel::Error) errors_.push_back(message);
        });
    }

    // The `directory` of every ConfigMgr authored in the shipped scenes.
    static std::vector<std::string> AuthoredDirectories() {
        std::vector<std::string> found;
        // A std::function, because the lambda has to call itself and a plain auto lambda cannot
        // name itself in its own initialiser.
        std::function<void(const engine::Json&)> walk = [&](const engine::Json& node) {
            // The object check comes first, since only an object has keys to look up. A manager
            // without a directory still counts, as an empty string, so the caller's count covers
            // it too.
            if (node.is_object() && node.value("type", "") == "ConfigMgr")
                found.push_back(node.value("directory", ""));
            // Descends into arrays and objects alike, including a node that has just matched, so
            // the depth at which a scene nests its components does not matter.
            if (node.is_structured()) {
                for (const auto& child : node) walk(child);
            }
        };
        for (const auto& entry : fs::directory_iterator(kAssets / "Scenes")) {
            if (entry.path().extension() == ".json") walk(engine::ReadJsonFile(entry.path()));
        }
        return found;
    }

    // Loads the tables as start-up does, from the folder the scenes give ConfigMgr, and returns
    // the manager once it has called back.
    ConfigMgr* LoadCatalogue() {
        const std::vector<std::string> directories = AuthoredDirectories();
        // EXPECT and not ASSERT, because ASSERT macros return without a value and this function
        // returns a pointer. The empty case therefore needs its own return before front() is
        // called.
        EXPECT_EQ(directories.size(), 1u) << "one ConfigMgr in the shipped scenes";
        if (directories.empty()) return nullptr;
        auto* mgr = engine::GameObject::Create("ConfigMgr")->AddComponent<ConfigMgr>();
        mgr->directory = directories.front();
        int calls = 0;
        mgr->OnInit([&calls] { ++calls; });
        // Loading is spread over frames, so the runtime is stepped until the callback comes, for
        // ten frames at most. A load that never finishes thus ends in a failed check and a null
        // result, not in a hang.
        for (int frame = 0; frame < 10 && calls == 0; ++frame) runtime_.Frame(1.0 / 60);
        EXPECT_EQ(calls, 1) << ::testing::PrintToString(errors_);
        return calls == 1 ? mgr : nullptr;
    }

    // Every topic a player can open: the categories' topics and the meme list's own topic.
    std::map<std::string, std::shared_ptr<TopicData>> Topics(const ConfigMiniGame& table) {
        std::map<std::string, std::shared_ptr<TopicData>> topics;
        // Keyed by title, so two categories with the same title would collapse into one entry, the
        // later replacing the earlier. The category test requires titles to differ, which keeps
        // this map complete.
        for (const auto& record : table.GetAllRecord()) topics[record.Title()] = record.Topic();
        // A category titled "Meme" would be overwritten here and its sounds would escape the
        // checks, one reason the title is refused in the category test.
        topics["Meme"] = engine::Resources::Load<TopicData>("Topics/Meme");
        return topics;
    }

    engine::Runtime runtime_;
    std::vector<std::string> errors_;
};

TEST_F(CatalogueAssetsTest, CategoriesAreSortedUniqueAndEachHasATopicAndAnIcon) {
    ConfigMgr* mgr = LoadCatalogue();
    ASSERT_NE(mgr, nullptr);
    const auto& records = mgr->_ConfigMiniGame()->GetAllRecord();
    EXPECT_GE(records.size(), 8u);
    std::set<std::string> titles;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ConfigMiniGameRecord& record = records[i];
        SCOPED_TRACE(record.Title());
        // Comparing neighbours with a strict less-than proves both order and uniqueness: ids 1, 2,
        // 2 fail at the third record. The first record has no neighbour before it.
        if (i > 0) {
            EXPECT_LT(records[i - 1].Id(), record.Id()) << "ids ascend and are unique";
        }
        EXPECT_FALSE(record.Title().empty());
        EXPECT_NE(record.Title(), "Meme") << "the meme list's name is reserved";
        EXPECT_EQ(record.Title().find('|'), std::string::npos) << "'|' separates favourites entries";
        EXPECT_TRUE(titles.insert(record.Title()).second) << "titles name favourites: they must differ";
        ASSERT_NE(record.Image(), nullptr);
        EXPECT_GT(record.Image()->width(), 0);
        ASSERT_NE(record.Topic(), nullptr);
        EXPECT_GE(record.Topic()->_topics.size(), 6u);
        // Looks the category up by its title and expects the very same topic object as the record
        // holds, not merely an equal one.
        EXPECT_EQ(mgr->_ConfigMiniGame()->OnGetTopicData(record.Title()), record.Topic());
    }
}

TEST_F(CatalogueAssetsTest, EveryTopicFileLoadsAndTheMemeTopicHasTenSoundsOrMore) {
    for (const auto& entry : fs::directory_iterator(kAssets / "Topics")) {
        if (entry.path().extension() != ".json") continue;
        const std::string path = "Topics/" + entry.path().stem().string();
        std::shared_ptr<TopicData> topic;
        // If the load throws, the assignment never happens and topic stays null, so the next check
        // fails as well. The loop goes on either way and reports each bad file in one run.
        EXPECT_NO_THROW(topic = engine::Resources::Load<TopicData>(path)) << path;
        EXPECT_NE(topic, nullptr) << path << " is not a TopicData";
    }
    auto meme = engine::Resources::Load<TopicData>("Topics/Meme");
    ASSERT_NE(meme, nullptr);
    EXPECT_GE(meme->_topics.size(), 10u);
}

TEST_F(CatalogueAssetsTest, EverySoundHasAUniqueNameAnIconAndAClipDecodedOnlyOnFirstUse) {
    ConfigMgr* mgr = LoadCatalogue();
    ASSERT_NE(mgr, nullptr);
    for (const auto& [title, topic] : Topics(*mgr->_ConfigMiniGame())) {
        SCOPED_TRACE(title);
        ASSERT_NE(topic, nullptr);
        // A new set for each topic: names must be unique within a topic, while two topics may use
        // the same name.
        std::set<std::string> names;
        for (const TopicElement& sound : topic->_topics) {
            SCOPED_TRACE(sound.NameElement);
            EXPECT_FALSE(sound.NameElement.empty());
            EXPECT_EQ(sound.NameElement.find('|'), std::string::npos) << "'|' separates favourites entries";
            EXPECT_TRUE(names.insert(sound.NameElement).second) << "two sounds of the topic share the name";
            ASSERT_NE(sound.Icon, nullptr);
            EXPECT_EQ(runtime_.resources().FindFile(sound.Icon->resourcePath())->extension(), ".png");
            EXPECT_GT(sound.Icon->width(), 0);
            EXPECT_EQ(sound.Icon->width(), sound.Icon->height()) << "icons are square";
            ASSERT_NE(sound.Audio, nullptr);
            // Has to be checked before anything plays or decodes the clip. The decoding test below
            // works on clips it opens itself, in a fixture of its own.
            EXPECT_FALSE(sound.Audio->decoded()) << "loading the catalogue must not decode clips";
            // Compares addresses, so the loop must take each sound by reference; a copy would
            // never match. The lookup must lead back to this very element, which a second sound of
            // the same name would prevent.
            EXPECT_EQ(topic->OnGetTopicWithName(sound.NameElement), &sound);
        }
    }
}

TEST_F(CatalogueAssetsTest, EveryClipDecodesAndIsShortUnclippedAndStartsAtOnce) {
    ConfigMgr* mgr = LoadCatalogue();
    ASSERT_NE(mgr, nullptr);
    int clips = 0;
    for (const auto& [title, topic] : Topics(*mgr->_ConfigMiniGame())) {
        ASSERT_NE(topic, nullptr) << title;
        for (const TopicElement& sound : topic->_topics) {
            ASSERT_NE(sound.Audio, nullptr) << title << "|" << sound.NameElement;
            const fs::path file = sound.Audio->file();
            SCOPED_TRACE(fs::relative(file, kAssets).string());
            const std::string ext = file.extension().string();
            EXPECT_TRUE(ext == ".ogg" || ext == ".wav") << ext;
            // Open reads the header only, as start-up does; decoding comes with the first play.
            auto clip = engine::AudioClip::Open(file, sound.Audio->resourcePath());
            // ASSERT, because the checks below read the decoded samples and mean nothing without
            // them. One undecodable clip therefore ends the test.
            ASSERT_NO_THROW(clip->EnsureDecoded());
            ++clips;
            EXPECT_TRUE(clip->channels() == 1 || clip->channels() == 2) << clip->channels();
            EXPECT_TRUE(clip->frequency() == 44100 || clip->frequency() == 48000) << clip->frequency();
            EXPECT_GE(clip->length(), kShortest);
            EXPECT_LE(clip->length(), kLongest);
            // The largest magnitude over all samples of all channels; the absolute value makes
            // negative swings count as much as positive ones.
            float peak = 0;
            for (float sample : clip->data()) peak = std::max(peak, std::abs(sample));
            EXPECT_LT(peak, kFullScale) << "peak " << 20 * std::log10(peak) << " dBFS";
            EXPECT_GT(peak, kAudible) << "the clip is silent";
            // Frames in the window times channels gives samples: at 44100 Hz the window is 441
            // frames, so 882 values in stereo. The cast comes before the multiplication, so only
            // whole frames are counted.
            const auto head = static_cast<std::size_t>(kHeadWindow * clip->frequency()) * clip->channels();
            float headPeak = 0;
            // The smaller bound keeps the loop inside the data when a clip holds fewer samples
            // than the window.
            for (std::size_t i = 0; i < std::min(head, clip->data().size()); ++i) {
                headPeak = std::max(headPeak, std::abs(clip->data()[i]));
            }
            EXPECT_GE(headPeak, kAudible) << "silence at the head: a tap must be heard at once";
        }
    }
    // The smallest catalogue the other tests accept: eight categories of six sounds and ten memes,
    // 58 clips. It also catches a walk that passed only because it found little to check.
    EXPECT_GE(clips, 8 * 6 + 10);
}

TEST_F(CatalogueAssetsTest, ThePaletteHasSixOpaqueColoursThatCarryWhiteTextAndIcons) {
    ConfigMgr* mgr = LoadCatalogue();
    ASSERT_NE(mgr, nullptr);
    const auto& colors = mgr->_ConfigColor()->GetAllRecord();
    EXPECT_GE(colors.size(), 6u);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const engine::Color& c = colors[i].ColorItem();
        SCOPED_TRACE("colour id " + std::to_string(colors[i].ID()));
        if (i > 0) {
            EXPECT_LT(colors[i - 1].ID(), colors[i].ID()) << "ids ascend and are unique";
        }
        // Luminance ignores alpha, so the contrast below holds only for an opaque colour. A ratio
        // of 3 allows a luminance of 0.30 at most, since 1.05 / 0.35 is 3; a 0.5 grey reaches
        // about 3.98.
        EXPECT_EQ(c.a, 1.0f);
        // White on the colour: a contrast of 3:1 at least, the bar for large text and icons.
        EXPECT_GE(1.05 / (Luminance(c) + 0.05), 3.0) << c.r << " " << c.g << " " << c.b;
    }
}

}  // namespace
