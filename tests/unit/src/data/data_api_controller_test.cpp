/*
 * Drives the controller through real storage: a test starts it on a stored or absent document,
 * uses its typed properties, then compares the stored text with the default document or an edited
 * copy of it. One name serves as getter and setter, so a call without an argument reads and a call
 * with one assigns and stores. Lists and maps come back as shared pointers, so changing one in
 * place alters memory at once, while the disk follows on assignment or on quit. OnInit must come
 * before the properties, and calling Start() again stands for a restart.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <stdexcept>

#include "data/data_api_controller.h"
#include "data/data_path.h"
#include "support/data_test_support.h"

namespace {

using data_test::Changed;
using data_test::kDefaultText;
using testing::HasSubstr;

class DataApiTest : public data_test::DataTest {
  protected:
    // OnInit is left to the caller, so a test can pass its own callback or check what happens
    // before initialisation.
    DataAPIController* NewController() {
        return engine::GameObject::Create("Data")->AddComponent<DataAPIController>();
    }
    // One start of the app: a fresh store read from disk, a fresh controller, OnInit.
    DataAPIController* Start() {
        // The store has to be reopened before OnInit, so that the controller loads what reached
        // the disk and not what an earlier store held in memory.
        OpenPrefs();
        auto* api = NewController();
        api->OnInit();
        return api;
    }
    // What the start-up chain does with the launch hour.
    static void CountLaunch(DataAPIController& api, int hour) {
        // The map is shared with the controller, so counting already changes its state; assigning
        // it back is the step that writes it to the store.
        auto map = api.TimePlay();
        map->CountLaunch(hour);
        api.TimePlay(map);
    }
    static int LocalHour() {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        // localtime_r fills the caller's struct instead of a shared static buffer. The resulting
        // tm_hour lies between 0 and 23.
        localtime_r(&now, &local);
        return local.tm_hour;
    }
};

TEST_F(DataApiTest, FirstStartCreatesTheDocumentAndCallsBackBeforeOnInitReturns) {
    auto* api = NewController();
    int calls = 0;
    // The callback captures locals by reference, which is sound because it runs inside OnInit. It
    // can already read properties, so the document exists by then.
    api->OnInit([&] {
        ++calls;
        EXPECT_TRUE(api->TimePlay()->empty());
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(StoredText(), kDefaultText);
    EXPECT_EQ(DataAPIController::Instance(), api);
}

TEST_F(DataApiTest, EachStartCountsItsHourInTheStoredHistogram) {
    // The hour is taken once for both starts, so a clock passing the full hour between them cannot
    // split the count. At 14 o'clock the stored value goes from empty to 14:1 and then 14:2.
    const int hour = LocalHour();
    CountLaunch(*Start(), hour);
    EXPECT_EQ(StoredText(), Changed("\"timeplay\":\"\"", "\"timeplay\":\"" + std::to_string(hour) + ":1\""));
    CountLaunch(*Start(), hour);
    EXPECT_EQ(StoredText(), Changed("\"timeplay\":\"\"", "\"timeplay\":\"" + std::to_string(hour) + ":2\""));
}

TEST_F(DataApiTest, AStoredHistogramIsReadAndWrittenBackClean) {
    // Three pieces are malformed: x:3 has no numeric hour, 7 has no count, and the trailing bar
    // leaves an empty piece. They are dropped singly, so 9:2 and 21:5 survive and the size is 2.
    StartWithStored(Changed("\"timeplay\":\"\"", "\"timeplay\":\"9:2|x:3|7|21:5|\""));
    auto* api = NewController();
    api->OnInit();
    EXPECT_EQ(api->TimePlay()->Get(9), 2);
    EXPECT_EQ(api->TimePlay()->Get(21), 5);
    EXPECT_EQ(api->TimePlay()->size(), 2u);
    // Hour 21 is raised from 5 to 6 in its place, while the new hour 3 goes to the end. The text
    // keeps insertion order and is not sorted by hour.
    CountLaunch(*api, 21);
    CountLaunch(*api, 3);
    EXPECT_EQ(StoredText(), Changed("\"timeplay\":\"\"", "\"timeplay\":\"9:2|21:6|3:1\""));
    EXPECT_THROW(api->TimePlay(nullptr), std::invalid_argument);
}

TEST_F(DataApiTest, TheHistogramIsSharedWithWhoeverReadsIt) {
    auto* api = Start();
    auto map = api->TimePlay();
    map->CountLaunch(8);
    EXPECT_EQ(api->TimePlay()->Get(8), 1) << "the same map, not a copy";
    EXPECT_EQ(StoredText(), kDefaultText) << "stored only when assigned back";
}

// Each typed property reads and writes its own member of the document.
struct PropertyCase {
    // Values are turned into text so that bool, int and whole-record properties fit one table. The
    // last pair is the fragment of the default document that the write must replace, and its
    // replacement.
    std::string name;
    std::function<void(DataAPIController&)> write;
    std::function<std::string(DataAPIController&)> read;
    std::string readBefore, readAfter;
    std::string from, to;
};

std::string Text(bool value) {
    return value ? "true" : "false";
}

TEST_F(DataApiTest, EveryPropertyReadsAndWritesItsMember) {
    const std::vector<PropertyCase> cases = {
        {"Sound", [](DataAPIController& a) { a.Sound(false); },
         [](DataAPIController& a) { return Text(a.Sound()); }, "true", "false", "\"sound\":true",
         "\"sound\":false"},
        {"RemoveAds", [](DataAPIController& a) { a.RemoveAds(true); },
         [](DataAPIController& a) { return Text(a.RemoveAds()); }, "false", "true", "\"removead\":false",
         "\"removead\":true"},
        {"Vibrate", [](DataAPIController& a) { a.Vibrate(true); },
         [](DataAPIController& a) { return Text(a.Vibrate()); }, "false", "true", "\"vibrate\":false",
         "\"vibrate\":true"},
        {"Rate", [](DataAPIController& a) { a.Rate(true); },
         [](DataAPIController& a) { return Text(a.Rate()); }, "false", "true", "\"rated\":false",
         "\"rated\":true"},
        {"RateNumber", [](DataAPIController& a) { a.RateNumber(5); },
         [](DataAPIController& a) { return std::to_string(a.RateNumber()); }, "2", "5", "\"ratenumber\":2",
         "\"ratenumber\":5"},
        {"NotiDefault", [](DataAPIController& a) { a.NotiDefault(false); },
         [](DataAPIController& a) { return Text(a.NotiDefault()); }, "true", "false",
         "\"notifi_default\":true", "\"notifi_default\":false"},
        {"_AppSetting",
         [](DataAPIController& a) {
             // A new record starts with all flags false and the number 0. Assigning it replaces
             // the whole record, so sound drops from true to false and ratenumber from 2 to 0,
             // although the case sets just music.
             auto setting = std::make_shared<AppSetting>();
             setting->music = true;
             a._AppSetting(setting);
         },
         [](DataAPIController& a) { return Text(a._AppSetting()->music) + Text(a._AppSetting()->sound); },
         "truetrue", "truefalse", R"("vibrate":false,"sound":true,"rated":false,"music":true,"ratenumber":2)",
         R"("vibrate":false,"sound":false,"rated":false,"music":true,"ratenumber":0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each expected text is the default document with a single edit, so the previous case's
        // change must be wiped from the store first.
        StartWithStored(kDefaultText);
        auto* api = Start();
        EXPECT_EQ(c.read(*api), c.readBefore);
        c.write(*api);
        EXPECT_EQ(c.read(*api), c.readAfter);
        EXPECT_EQ(StoredText(), Changed(c.from, c.to));
        EXPECT_EQ(c.read(*Start()), c.readAfter) << "after a restart";
    }
}

TEST_F(DataApiTest, SettingSoundFiresTheSettingsThenTheSoundTrigger) {
    auto* api = Start();
    // Vibrate is watched as well, to show that a sibling of the changed field does not fire.
    Probe({DataPath::AppSetting, DataPath::Sound, DataPath::Vibrate});
    api->Sound(false);
    EXPECT_EQ(FiredPaths(), (std::vector<std::string>{"appSetting", "appSetting/sound"}));
    // The cast throws unless the trigger carries a real bool, so this checks the type as well as
    // the value.
    EXPECT_EQ(std::any_cast<bool>(fired[1].value), false);
}

TEST_F(DataApiTest, FavouritesToggleThroughTheDocumentsOwnList) {
    auto* api = Start();
    EXPECT_FALSE(api->IsActiveGunWithName("Meme|Airhorn")) << "empty list";
    auto list = api->GetFavourLst();
    // Comparing shared pointers compares addresses, so this proves identity and not just equal
    // content.
    EXPECT_EQ(api->GetFavourLst(), list) << "the document's own list";

    list->push_back("Meme|Airhorn");
    list->push_back("Animals|Goat");
    // With an argument this is the setter. The push_backs above changed only memory, and this call
    // stores them.
    api->GetFavourLst(list);
    EXPECT_TRUE(api->IsActiveGunWithName("Meme|Airhorn"));
    EXPECT_FALSE(api->IsActiveGunWithName("meme|airhorn")) << "case-sensitive";
    EXPECT_FALSE(api->IsActiveGunWithName("Animals|Airhorn")) << "the category is part of the entry";
    EXPECT_EQ(StoredText(),
              Changed("\"soundfavour\":[]", R"("soundfavour":["Meme|Airhorn","Animals|Goat"])"));

    // Removes each equal entry from the list the document itself holds; the assignment that
    // follows is still needed to store the removal.
    std::erase(*list, "Meme|Airhorn");
    api->GetFavourLst(list);
    EXPECT_FALSE(api->IsActiveGunWithName("Meme|Airhorn"));
    auto* again = Start();
    EXPECT_EQ(*again->GetFavourLst(), std::vector<std::string>{"Animals|Goat"});
    EXPECT_TRUE(again->IsActiveGunWithName("Animals|Goat"));
}

TEST_F(DataApiTest, QuittingStoresTheDocumentOnceMore) {
    auto* api = Start();
    api->GetFavourLst()->push_back("Meme|Bruh");  // changed in place, not written
    EXPECT_EQ(StoredText(), kDefaultText);
    runtime().Quit();
    EXPECT_EQ(StoredText(), Changed("\"soundfavour\":[]", R"("soundfavour":["Meme|Bruh"])"));
}

TEST_F(DataApiTest, PropertiesBeforeOnInitRaiseAndQuitStoresNothing) {
    auto* api = NewController();
    EXPECT_THROW(api->Sound(), std::logic_error);
    // The setter raises too, so a write made too early is reported instead of being lost.
    EXPECT_THROW(api->GetFavourLst(std::make_shared<std::vector<std::string>>()), std::logic_error);
    EXPECT_THROW(api->IsActiveGunWithName("Meme|Bruh"), std::logic_error);
    // Without a document there is nothing to save: quitting must neither create a file nor log an
    // error.
    runtime().Quit();
    EXPECT_EQ(FileBytes(), "<missing>");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(DataApiTest, AnUnreadableDocumentStartsOnDefaultsWithItsTextKept) {
    // The number 1 where a boolean belongs makes the whole document unloadable. The valid
    // favourites are not salvaged into the new document; they survive just in the kept file.
    StartWithStored(R"({"appSetting":{"sound":1},"soundfavour":["Meme|Horn"]})");
    auto* api = Start();
    EXPECT_TRUE(api->Sound());
    EXPECT_TRUE(api->GetFavourLst()->empty());
    EXPECT_EQ(StoredText(), kDefaultText);
    ASSERT_EQ(KeptFiles().size(), 1u);
    EXPECT_THAT(engine::ReadFile(KeptFiles()[0]).value_or(""), HasSubstr("Meme|Horn"));
}

}  // namespace
