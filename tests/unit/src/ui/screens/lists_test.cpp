/*
 * Drives the home, meme, hot and favourites lists of a booted app through taps and simulated time,
 * then checks what the active children of each list container show. A test opens a tab or
 * category, lets the fade run with Advance, and reads titles and tints from the ActionButton on
 * each item. Inactive children are left out of the checks, because the overlay reuses its items
 * instead of destroying them. The topic a sound belongs to is carried in the global
 * GameSettingMgr::TopicPlayName, which tests read after the player has opened. Favourites tests
 * call Boot themselves, since the stored entries are passed in at that point; the other fixtures
 * boot in SetUp.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/ui/button.h"
#include "support/screens_fixture.h"
#include "ui/screens/action_button.h"
#include "ui/screens/favourist_content.h"
#include "ui/screens/home_content.h"
#include "ui/screens/hot_content.h"
#include "ui/screens/meme_content.h"
#include "ui/screens/mini_content.h"
#include "ui/screens/play_view.h"

using namespace engine;
using screens_test::kBlue;
using screens_test::kGreen;
using screens_test::kRed;
using screens_test::ScreensTest;

namespace {

using Tab = StartView::Tab;

// The sounds of the first category in display order. The reuse test also depends on there being
// eight of them, more than the five of category 1.
const std::vector<std::string> kAirHorns = {"Air Horn",  "Triple Blast", "Stadium Horn", "Truck Horn",
                                            "Ship Horn", "Clown Horn",   "Car Honk",     "Party Horn"};

// The item must carry an ActionButton with its title text assigned; both are dereferenced without
// a check.
std::string TitleOf(GameObject* item) {
    return item->GetComponent<ActionButton>()->_title->text;
}
Color TintOf(GameObject* item) {
    return item->GetComponent<ActionButton>()->_bg->color;
}

// Keeps the order and any duplicates, so comparing the result checks count, order and text in one
// step.
std::vector<std::string> Titles(const std::vector<GameObject*>& items) {
    std::vector<std::string> out;
    for (GameObject* item : items) out.push_back(TitleOf(item));
    return out;
}

// Typed access to the panels of the start view. The static casts do no checking, so they hold only
// while each StartView slot keeps the content type named here.
class ListsTest : public ScreensTest {
  protected:
    HomeContent* home() const { return static_cast<HomeContent*>(start_->_homeContent.get()); }
    HotContent* hot() const { return static_cast<HotContent*>(start_->_hotContent.get()); }
    MemeContent* meme() const { return static_cast<MemeContent*>(start_->_memeContent.get()); }
    FavouristContent* favourites() const {
        return static_cast<FavouristContent*>(start_->_favourContent.get());
    }
    // There is one overlay inside the home panel, shared by all categories. That is why several
    // tests open a second category to look for leftovers of the first.
    MiniContent* overlay() const { return home()->_miniContent.get(); }

    // The 0.2 s lets the change of panels finish; after that time the panel that was left is
    // inactive.
    void OpenTab(Button* tab) {
        Tap(tab);
        Advance(0.2);
    }
    // The index counts container children, which match the categories in table order: 0 is Air
    // Horns, 1 is Five, 2 is Animals.
    void OpenCategory(int i) {
        Tap(home()->_parentContent->GetChild(i)->gameObject());
        Advance(0.2);
    }
    // Gives null while any other view is current, so a non-null result is the proof that the
    // player has opened.
    PlayView* Player() const { return dynamic_cast<PlayView*>(views_->currentView()); }
};

class HomeListTest : public ListsTest {
  protected:
    void SetUp() override { Boot(); }
};

TEST_F(HomeListTest, ShowsTheCategoriesInTableOrderWithThePalette) {
    const auto items = ActiveChildren(home()->_parentContent.get());
    EXPECT_EQ(Titles(items), (std::vector<std::string>{"Air Horns", "Five", "Animals"}));
    // Indexed without wrapping further down, which works because there are no more than three
    // categories.
    const Color palette[] = {kRed, kGreen, kBlue};
    for (std::size_t i = 0; i < items.size(); ++i) {
        ExpectColor(TintOf(items[i]), palette[i], TitleOf(items[i]));
        EXPECT_TRUE(items[i]->GetComponent<ActionButton>()->_icon->sprite) << TitleOf(items[i]);
    }
    EXPECT_EQ(items[0], home()->_prefabsItem.get()) << "the authored item is the first of the list";
}

TEST_F(HomeListTest, ACategoryOpensItsSoundsInTheOverlay) {
    OpenCategory(0);
    EXPECT_EQ(GameSettingMgr::TopicPlayName, "Air Horns");
    EXPECT_FLOAT_EQ(overlay()->_canvasGroup->alpha, 1.0f);
    EXPECT_TRUE(overlay()->_canvasGroup->blocksRaycasts);
    // Compares the whole list, so a missing, extra or misplaced sound fails here.
    EXPECT_EQ(Titles(ActiveChildren(overlay()->_parentContent.get())), kAirHorns);
    EXPECT_EQ(overlay()->_txtTitle->text, "Air Horns");
}

TEST_F(HomeListTest, PaletteColoursRepeatDownTheList) {
    OpenCategory(2);  // ten sounds
    const auto items = ActiveChildren(overlay()->_parentContent.get());
    ASSERT_EQ(items.size(), 10u);
    // Three colours over ten items: index 3 is red again, and index 9 gives 9 % 3 = 0, red once
    // more.
    const Color palette[] = {kRed, kGreen, kBlue};
    for (std::size_t i = 0; i < items.size(); ++i)
        ExpectColor(TintOf(items[i]), palette[i % 3], std::to_string(i));
}

// Closing has two stages: touches are let through at the tap, while opacity and items go only when
// the fade has run. The order of the checks around Advance follows that.
TEST_F(HomeListTest, BackClosesTheOverlayAndDeactivatesItsItems) {
    OpenCategory(0);
    Tap(overlay()->_btnBack.get());
    EXPECT_FALSE(overlay()->_canvasGroup->blocksRaycasts) << "the grid below takes touches at once";
    Advance(0.2);
    EXPECT_FLOAT_EQ(overlay()->_canvasGroup->alpha, 0.0f);
    EXPECT_TRUE(ActiveChildren(overlay()->_parentContent.get()).empty());
    EXPECT_TRUE(overlay()->gameObject()->activeSelf()) << "hidden by its opacity only";
}

// Air Horns creates eight items and Five needs five, so three must stay inactive. The child count
// remains 8, while the active count is 5.
TEST_F(HomeListTest, ASmallerCategoryAfterALargerOneShowsOnlyItsOwnSounds) {
    OpenCategory(0);
    Tap(overlay()->_btnBack.get());
    Advance(0.2);
    OpenCategory(1);
    const auto items = ActiveChildren(overlay()->_parentContent.get());
    EXPECT_EQ(items.size(), 5u);
    EXPECT_EQ(TitleOf(items[0]), "Applause");
    EXPECT_EQ(overlay()->_parentContent->childCount(), 8) << "items are reused, none destroyed";
}

TEST_F(HomeListTest, ACategoryOpenedWhileTheLastOneClosesKeepsItsItems) {
    OpenCategory(0);
    Tap(overlay()->_btnBack.get());
    // Only two frames pass, so the second category opens while the close of the first is still
    // under way.
    Frames(2);
    OpenCategory(1);
    // Runs past the time the first close would have needed, so a late end of that fade would show
    // up as missing items or lowered opacity.
    Advance(0.3);
    EXPECT_EQ(ActiveChildren(overlay()->_parentContent.get()).size(), 5u);
    EXPECT_FLOAT_EQ(overlay()->_canvasGroup->alpha, 1.0f);
}

// Reaches the closed state by a tab change instead of the back button, and must leave the overlay
// just as empty and transparent. Otherwise the old category would reappear on returning home.
TEST_F(HomeListTest, LeavingTheHomeTabFadesTheOverlayOutWithThePanel) {
    OpenCategory(0);
    Tap(start_->_btnHot.get());
    EXPECT_FALSE(overlay()->_canvasGroup->blocksRaycasts);
    Advance(0.2);
    EXPECT_FALSE(home()->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(overlay()->_canvasGroup->alpha, 0.0f);
    EXPECT_TRUE(ActiveChildren(overlay()->_parentContent.get()).empty());
    OpenTab(start_->_btnHome.get());
    EXPECT_FLOAT_EQ(overlay()->_canvasGroup->alpha, 0.0f) << "home comes back on its categories";
}

TEST_F(HomeListTest, ASoundOfACategoryOpensThePlayerUnderTheCategorysName) {
    OpenCategory(1);
    // Child 2 of category Five is its third sound, Big Cheer.
    Tap(overlay()->_parentContent->GetChild(2)->gameObject());
    Advance(0.3);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->_title->text, "Big Cheer");
    EXPECT_EQ(GameSettingMgr::TopicPlayName, "Five");
    // Relies on two loads of the same path comparing equal.
    EXPECT_EQ(audio_->clip, Resources::Load<AudioClip>("Sounds/Crowd/big_cheer"));
}

// Every tap waits for the interstitial to close before it does its work.
TEST_F(HomeListTest, ATapWaitsForTheInterstitialToClose) {
    using ads_test::AdFormat;
    // Makes an interstitial available. In tests that leave this unset, taps do their work without
    // waiting for Hidden.
    ads_->ready[AdFormat::Interstitial] = true;
    OpenCategory(0);
    EXPECT_EQ(ads_->Count("show", AdFormat::Interstitial), 1);
    // One second is far longer than the 0.2 s an overlay normally needs, so an opening that did
    // not wait would be noticed.
    Advance(1);
    EXPECT_FLOAT_EQ(overlay()->_canvasGroup->alpha, 0.0f) << "nothing opens behind the ad";
    EXPECT_EQ(GameSettingMgr::TopicPlayName, "");
    // Reports the ad as closed, which releases the held tap; the overlay then still needs its
    // usual fade time.
    ads_->Hidden(AdFormat::Interstitial);
    Advance(0.2);
    EXPECT_EQ(GameSettingMgr::TopicPlayName, "Air Horns");
    EXPECT_FLOAT_EQ(overlay()->_canvasGroup->alpha, 1.0f);
}

TEST_F(HomeListTest, TheMemeListShowsItsTopicAndNamesItMeme) {
    OpenTab(start_->_btnMeme.get());
    const auto items = ActiveChildren(meme()->_parentContents.get());
    // The expected titles come from the panel's own data in its order, so the test does not depend
    // on which memes are configured.
    std::vector<std::string> expected;
    for (const TopicElement& e : meme()->memeData->_topics) expected.push_back(e.NameElement);
    EXPECT_EQ(Titles(items), expected);
    Tap(items[1]);
    Advance(0.3);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(GameSettingMgr::TopicPlayName, "Meme");
    EXPECT_EQ(Player()->_title->text, expected[1]);
}

TEST_F(HomeListTest, AHotSoundOpensUnderItsOwnCategorysName) {
    OpenTab(start_->_btnHot.get());
    const auto items = ActiveChildren(hot()->_parentContents.get());
    ASSERT_FALSE(items.empty());
    const std::string title = TitleOf(items[0]);
    Tap(items[0]);
    Advance(0.3);
    ASSERT_NE(Player(), nullptr);
    // The hot list mixes sounds of several categories, so the topic cannot be known beforehand. It
    // is read after the tap and checked backwards: the named category must exist and contain the
    // tapped title.
    const std::string category = GameSettingMgr::TopicPlayName;
    auto topic = config_->_ConfigMiniGame()->OnGetTopicData(category);
    ASSERT_TRUE(topic) << category;
    EXPECT_TRUE(topic->OnGetTopicWithName(title)) << title << " is not in " << category;
}

// ---- the hot draw ---------------------------------------------------------------------------

class HotDrawTest : public ListsTest {
  protected:
    void SetUp() override { Boot(); }

    // A fresh hot list drawn with `seed`: the titles of its items.
    std::vector<std::string> Draw(std::uint64_t seed) {
        // Seeded right before the list is built, so the draw depends on this seed and not on what
        // earlier draws consumed.
        runtime().random().Seed(seed);
        GameObject* panel = CreateUiObject("Hot " + std::to_string(seed), nullptr);
        GameObject* container = CreateUiObject("Content", panel->transform());
        auto* list = panel->AddComponent<HotContent>();
        // The container and item template are assigned after AddComponent but before the frame,
        // because the items are built during that frame.
        list->_parentContents = container->transform();
        list->_content = Resources::Load<Template>("Prefabs/SoundTile");
        Frame();
        return Titles(ActiveChildren(container->transform()));
    }
};

TEST_F(HotDrawTest, DrawsTenToFourteenSoundsThatDependOnTheSeed) {
    std::set<std::vector<std::string>> draws;
    std::set<std::size_t> sizes;
    bool repeated = false;
    // The names of all topics together; a drawn title must be one of them.
    std::set<std::string> catalogue;
    for (const auto& record : config_->_ConfigMiniGame()->GetAllRecord()) {
        for (const TopicElement& e : record.Topic()->_topics) catalogue.insert(e.NameElement);
    }
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        const auto titles = Draw(seed);
        EXPECT_GE(titles.size(), 10u) << "seed " << seed;
        EXPECT_LE(titles.size(), 14u) << "seed " << seed;
        for (const auto& t : titles) EXPECT_TRUE(catalogue.count(t)) << t;
        // A set drops duplicates, so it is smaller than the list when a title occurs twice: 12
        // titles with one repeated give a set of 11.
        repeated = repeated || std::set<std::string>(titles.begin(), titles.end()).size() < titles.size();
        draws.insert(titles);
        sizes.insert(titles.size());
    }
    // Leaves room for chance: of 24 draws at least 21 must differ, so up to three may coincide
    // with others. Of the five possible sizes, 10 to 14, at least three must turn up.
    EXPECT_GT(draws.size(), 20u) << "different seeds give different draws";
    EXPECT_GT(sizes.size(), 2u) << "the count is drawn too";
    EXPECT_FALSE(repeated) << "a sound shows twice although the catalogue has plenty not shown";
    EXPECT_EQ(Draw(5), Draw(5)) << "the same seed gives the same draw";
}

TEST_F(HotDrawTest, TheShippedHotListIsBuiltOnceWithPaletteTints) {
    OpenTab(start_->_btnHot.get());
    const auto items = ActiveChildren(hot()->_parentContents.get());
    // Ten or more items also guarantee that the three colours wrap around several times.
    ASSERT_GE(items.size(), 10u);
    const Color palette[] = {kRed, kGreen, kBlue};
    for (std::size_t i = 0; i < items.size(); ++i)
        ExpectColor(TintOf(items[i]), palette[i % 3], std::to_string(i));
    // Taken before leaving the tab. With a random draw, a list rebuilt on return would almost
    // surely differ from this one.
    const auto before = Titles(items);
    OpenTab(start_->_btnHome.get());
    OpenTab(start_->_btnHot.get());
    EXPECT_EQ(Titles(ActiveChildren(hot()->_parentContents.get())), before) << "kept until the app restarts";
}

// ---- favourites -----------------------------------------------------------------------------

class FavouritesTest : public ListsTest {};

TEST_F(FavouritesTest, NoFavouritesShowsThePlaceholderOnly) {
    Boot();
    OpenTab(start_->_btnFavourist.get());
    EXPECT_TRUE(favourites()->_noFavor->activeSelf());
    EXPECT_TRUE(ActiveChildren(favourites()->_parentContents.get()).empty());
}

// Colours follow the position in the stored list, not among the visible items. The middle entry
// resolves to nothing, yet Bruh keeps index 2 and is blue; counted among visible items it would be
// index 1 and green.
TEST_F(FavouritesTest, AnEntryThatNamesNothingGetsNoItemAndKeepsTheOthersPositions) {
    Boot({"Air Horns|Air Horn", "Air Horns|Gone For Good", "Meme|Bruh"});
    OpenTab(start_->_btnFavourist.get());
    const auto items = ActiveChildren(favourites()->_parentContents.get());
    EXPECT_EQ(Titles(items), (std::vector<std::string>{"Air Horn", "Bruh"}));
    ASSERT_EQ(items.size(), 2u);
    ExpectColor(TintOf(items[0]), kRed, "first entry");
    ExpectColor(TintOf(items[1]), kBlue, "third entry");
    EXPECT_FALSE(favourites()->_noFavor->activeSelf());
}

// An entry is a topic and a sound name joined by a bar. Here the first names an unknown topic and
// the second has no bar, so only the third resolves.
TEST_F(FavouritesTest, EntriesOfUnknownTopicsOrWithoutSeparatorShowNothing) {
    Boot({"Polka|Air Horn", "Air Horn", "Five|Applause"});
    OpenTab(start_->_btnFavourist.get());
    EXPECT_EQ(Titles(ActiveChildren(favourites()->_parentContents.get())),
              std::vector<std::string>{"Applause"});
    EXPECT_FALSE(favourites()->_noFavor->activeSelf());
}

TEST_F(FavouritesTest, TheListIsReadAgainAtEveryShowing) {
    Boot({"Five|Boo"});
    OpenTab(start_->_btnFavourist.get());
    EXPECT_TRUE(ActiveChildren(favourites()->_parentContents.get()).empty());
    EXPECT_FALSE(favourites()->_noFavor->activeSelf()) << "an entry exists, even if it names nothing";

    // Called with a list, GetFavourLst replaces the stored favourites. The panel picks them up
    // only when it is shown again, hence the trip over the home tab.
    data_->GetFavourLst(std::make_shared<std::vector<std::string>>(
        std::vector<std::string>{"Five|Applause", "Meme|Oof", "Animals|Cow Moo"}));
    OpenTab(start_->_btnHome.get());
    EXPECT_TRUE(ActiveChildren(favourites()->_parentContents.get()).empty())
        << "disabling deactivates its items";
    OpenTab(start_->_btnFavourist.get());
    EXPECT_EQ(Titles(ActiveChildren(favourites()->_parentContents.get())),
              (std::vector<std::string>{"Applause", "Oof", "Cow Moo"}));
}

TEST_F(FavouritesTest, AFavouriteOpensUnderItsOwnTopicName) {
    Boot({"Meme|Oof", "Animals|Cow Moo"});
    OpenTab(start_->_btnFavourist.get());
    // The second entry is from Animals, so the topic has to come from the tapped entry itself and
    // not from the list or its first item.
    Tap(ActiveChildren(favourites()->_parentContents.get())[1]);
    Advance(0.3);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->_title->text, "Cow Moo");
    EXPECT_EQ(GameSettingMgr::TopicPlayName, "Animals");
}

}  // namespace
