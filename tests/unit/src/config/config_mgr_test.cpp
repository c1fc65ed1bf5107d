/*
 * Checks how the configuration manager loads its two tables and reports back, using small JSON
 * assets written by each test. A test writes the tables, makes a manager, starts it and runs
 * frames, then looks at the callback count, the logged errors and the lookups. The files must be
 * written before the manager starts. Failure cases run many more frames than a good load needs, to
 * show that the callback stays away and the error is not repeated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config_mgr.h"
#include "config/config_types.h"
#include "engine/core/game_object.h"
#include "support/runtime_fixture.h"

namespace {

// Id 1 belongs to the second record, so a search for it cannot succeed just by returning the
// first.
const char* kColorTable = R"({"type": "ConfigColor", "records": [{"id": 0, "color": [1, 0, 0, 1]},
                                                                  {"id": 1, "color": [0, 0, 1, 1]}]})";

// Two records share the title "Cats"; the one with the lower id comes first in stored order.
const char* kMiniGameTable = R"({"type": "ConfigMiniGame", "records": [
    {"id": 1, "title": "Cats", "isLockWithReward": false, "image": "", "_topic": "Topics/Cats"},
    {"id": 2, "title": "Cats", "isLockWithReward": true, "image": "", "_topic": "Topics/MoreCats"},
    {"id": 3, "title": "Empty", "isLockWithReward": false, "image": "", "_topic": "Topics/Empty"}]})";

// Writes the topics that the category table refers to, so that a test only has to add the two
// tables. The topic "Cats" holds "Meow" twice on purpose, for the first-match check.
class ConfigMgrTest : public test_support::RuntimeTest {
  protected:
    ConfigMgrTest() {
        RegisterConfigTypes();
        WriteAsset("Topics/Cats.json", R"({"type": "TopicData", "nameTocpic": "Cats", "_topics": [
            {"NameElement": "Meow", "Icon": "", "Audio": ""},
            {"NameElement": "Purr", "Icon": "", "Audio": ""},
            {"NameElement": "Meow", "Icon": "", "Audio": ""}]})");
        WriteAsset("Topics/MoreCats.json",
                   R"({"type": "TopicData", "nameTocpic": "More cats", "_topics": []})");
        WriteAsset("Topics/Empty.json", R"({"type": "TopicData", "nameTocpic": "Empty", "_topics": []})");
    }

    // Only creates the manager and sets its folder; nothing loads until OnInit or the routine is
    // started, which leaves a test time to choose how.
    ConfigMgr* MakeMgr(const std::string& directory) {
        auto* mgr = engine::GameObject::Create("ConfigMgr")->AddComponent<ConfigMgr>();
        mgr->directory = directory;
        return mgr;
    }

    // Starts loading and counts the callbacks, noting whether both tables were set each time.
    void Start(ConfigMgr* mgr) {
        // The callback fires in a later frame, after Start has returned, so it captures the
        // fixture and the manager pointer, both still alive then, and no locals.
        mgr->OnInit([this, mgr] {
            ++calls_;
            bothSetAtCall_ = mgr->_ConfigColor() && mgr->_ConfigMiniGame();
        });
    }

    // A plain substring search. Callers include the quotes around the path, which makes the match
    // exact at both ends: "'/ConfigColor'" is not found in a message about "'Config/ConfigColor'".
    std::vector<std::string> ErrorsMentioning(const std::string& text) const {
        std::vector<std::string> found;
        for (const auto& e : errors_) {
            if (e.find(text) != std::string::npos) found.push_back(e);
        }
        return found;
    }

    int calls_ = 0;
    bool bothSetAtCall_ = false;
};

// The slash is added even when the directory is empty, which turns the result into an absolute
// path; a later test relies on that being refused.
TEST_F(ConfigMgrTest, TablePathsAreTheDirectoryASlashAndTheTableName) {
    EXPECT_EQ(ConfigMgr::TablePath("", "ConfigColor"), "/ConfigColor");
    EXPECT_EQ(ConfigMgr::TablePath("", "ConfigMiniGame"), "/ConfigMiniGame");
    EXPECT_EQ(ConfigMgr::TablePath("Config", "ConfigMiniGame"), "Config/ConfigMiniGame");
}

TEST_F(ConfigMgrTest, CallsBackOnceAfterBothTablesAreLoadedAndSearchable) {
    WriteAsset("Config/ConfigColor.json", kColorTable);
    WriteAsset("Config/ConfigMiniGame.json", kMiniGameTable);
    ConfigMgr* mgr = MakeMgr("Config");
    Start(mgr);
    // Runs well beyond the frames a load needs, so that a second callback would be counted too.
    Frames(30);
    EXPECT_EQ(calls_, 1);
    EXPECT_TRUE(bothSetAtCall_);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    ASSERT_NE(mgr->_ConfigColor()->GetRecordByKeySearch(1), nullptr)
        << "enabled on load: the comparer is set";
    EXPECT_EQ(mgr->_ConfigMiniGame()->GetRecordByKeySearch(3)->Title(), "Empty");
}

TEST_F(ConfigMgrTest, TheRoutineCanBeStartedDirectlyAndACallbackMayBeAbsent) {
    WriteAsset("Config/ConfigColor.json", kColorTable);
    WriteAsset("Config/ConfigMiniGame.json", kMiniGameTable);
    ConfigMgr* mgr = MakeMgr("Config");
    // The first manager has its routine started by hand and counts its callback. The second gets a
    // null callback and must finish without calling it, so the total stays at one.
    mgr->StartRoutine(mgr->OnGetAllResources([this] { ++calls_; }));
    MakeMgr("Config")->OnInit(nullptr);
    Frames(10);
    EXPECT_EQ(calls_, 1);
}

// Both tables do exist at the root of the assets, so the failure comes from the path and not from
// a missing file.
TEST_F(ConfigMgrTest, AnEmptyDirectoryIsRefusedAsAbsoluteLoggedOnceAndNeverCallsBack) {
    WriteAsset("ConfigColor.json", kColorTable);
    WriteAsset("ConfigMiniGame.json", kMiniGameTable);
    ConfigMgr* mgr = MakeMgr("");
    Start(mgr);
    Frames(120);
    EXPECT_EQ(calls_, 0);
    // Both paths would be absolute, yet a single error is expected, and it names the colour table:
    // loading must stop at the first table that fails.
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(ErrorsMentioning("'/ConfigColor'").size(), 1u) << ::testing::PrintToString(errors_);
    EXPECT_EQ(mgr->_ConfigColor(), nullptr);
}

// One way for start-up to fail: what each table file contains, and the quoted path of the table
// that the error must name.
struct BrokenTable {
    const char* what;
    const char* colorFile;  // null: no file
    const char* miniGameFile;
    const char* missingPath;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// BrokenTable. Failures then show the description instead of raw bytes.
void PrintTo(const BrokenTable& c, std::ostream* out) {
    *out << c.what;
}

// Keeps the fixture's helpers and topics and adds GetParam, so the plain tests above can go on
// using ConfigMgrTest without a parameter.
class ConfigMgrBrokenTableTest : public ConfigMgrTest, public ::testing::WithParamInterface<BrokenTable> {};

TEST_P(ConfigMgrBrokenTableTest, IsLoggedOnceWithItsPathAndStartUpWaits) {
    const BrokenTable& c = GetParam();
    if (c.colorFile) WriteAsset("Config/ConfigColor.json", c.colorFile);
    if (c.miniGameFile) WriteAsset("Config/ConfigMiniGame.json", c.miniGameFile);
    Start(MakeMgr("Config"));
    Frames(120);
    EXPECT_EQ(calls_, 0);
    // Together with the next check this means that the only error is the one naming the expected
    // table, with no follow-up errors and no repeats over 120 frames.
    EXPECT_EQ(errors_.size(), 1u) << ::testing::PrintToString(errors_);
    EXPECT_EQ(ErrorsMentioning(c.missingPath).size(), 1u) << ::testing::PrintToString(errors_);
}

// Each case spoils one table and leaves the other good, so the path in the error shows which one
// was blamed. In the last case the file itself is readable but "Topics/Dogs" is never written; the
// error must still name the category table that refers to it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigMgrBrokenTableTest,
    ::testing::Values(BrokenTable{"no colour table", nullptr, kMiniGameTable, "'Config/ConfigColor'"},
                      BrokenTable{"no category table", kColorTable, nullptr, "'Config/ConfigMiniGame'"},
                      BrokenTable{"a topic where the colours should be", R"({"type": "TopicData"})",
                                  kMiniGameTable, "'Config/ConfigColor'"},
                      BrokenTable{"unreadable JSON", kColorTable, "{\"type\": \"ConfigMiniGame\", ",
                                  "'Config/ConfigMiniGame'"},
                      BrokenTable{
                          "a category pointing at no topic", kColorTable,
                          R"({"type": "ConfigMiniGame", "records": [{"id": 1, "_topic": "Topics/Dogs"}]})",
                          "'Config/ConfigMiniGame'"}));

TEST_F(ConfigMgrTest, TopicLookupsReturnTheFirstMatchAndAreCaseSensitive) {
    WriteAsset("Config/ConfigColor.json", kColorTable);
    WriteAsset("Config/ConfigMiniGame.json", kMiniGameTable);
    ConfigMgr* mgr = MakeMgr("Config");
    Start(mgr);
    Frames(5);
    // ASSERT, because the table is dereferenced on the next line and would be null if loading had
    // not finished.
    ASSERT_EQ(calls_, 1);
    const ConfigMiniGame& table = *mgr->_ConfigMiniGame();

    auto cats = table.OnGetTopicData("Cats");
    ASSERT_NE(cats, nullptr);
    // Both "Cats" records match the title; the path tells them apart, since the second leads to
    // "Topics/MoreCats".
    EXPECT_EQ(cats->resourcePath(), "Topics/Cats") << "the first record in stored order";
    EXPECT_EQ(table.OnGetTopicData("cats"), nullptr);
    EXPECT_EQ(table.OnGetTopicData("Cats "), nullptr);
    EXPECT_EQ(table.OnGetTopicData("Dogs"), nullptr);

    // Compares addresses, because the two "Meow" elements have equal contents and only their
    // position shows which was returned.
    EXPECT_EQ(cats->OnGetTopicWithName("Meow"), &cats->_topics[0]) << "the first of two with that name";
    EXPECT_EQ(cats->OnGetTopicWithName("Purr"), &cats->_topics[1]);
    EXPECT_EQ(cats->OnGetTopicWithName("meow"), nullptr);
    EXPECT_EQ(table.OnGetTopicData("Empty")->OnGetTopicWithName("Meow"), nullptr);
    EXPECT_EQ(table.OnGetTopicData("Empty")->OnGetTopicWithName(""), nullptr);
}

}  // namespace
