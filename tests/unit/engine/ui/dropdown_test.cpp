/*
 * Exercises a Dropdown through taps: opening its list, picking options, closing it from outside
 * and setting its value from code. The fixture places a large button underneath and counts its
 * clicks, which reveals any tap that leaks through the open list. Reported values are gathered in
 * changes and compared with the dropdown's value and caption. Choose performs a whole pick,
 * opening the list first when it is closed.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

class DropdownTest : public UiFixture {
  protected:
    void SetUp() override {
        // Something under the list (drawn before the dropdown), to show the list takes taps over it.
        GameObject* under = Ui("Under", nullptr, {0, -300}, {1000, 1000});
        under->AddComponent<Image>();
        underButton_ = under->AddComponent<Button>();
        // Expected to stay at 0 while the list is open, even for taps that land within this
        // button's area.
        underButton_->onClick.AddListener([this] { ++underClicks; });
        GameObject* object = Ui("Timer", nullptr, {0, 300}, {600, 120});
        object->AddComponent<Image>();
        GameObject* label = Ui("Label", object, {0, 0}, {600, 120});
        auto* caption = label->AddComponent<Text>();
        dropdown_ = object->AddComponent<Dropdown>();
        dropdown_->captionText = caption;
        dropdown_->AddOptions({"Off", "1 min", "5 min", "10 min"});
        // Attached after the options are added, so anything raised during set-up is not recorded
        // and changes starts empty.
        dropdown_->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
    }

    // Picks an option as a user would. The ASSERT leaves only this helper, not the test that
    // called it, so a missing item is reported while the caller continues.
    void Choose(int index) {
        // A tap on the dropdown while the list is open is avoided, so the helper works from either
        // state.
        if (!dropdown_->IsExpanded()) Tap(dropdown_->gameObject());
        RectTransform* item = dropdown_->ShowItem(index);
        ASSERT_NE(item, nullptr);
        Tap(item->gameObject());
    }

    Dropdown* dropdown_ = nullptr;
    Button* underButton_ = nullptr;
    std::vector<int> changes;
    int underClicks = 0;
};

TEST_F(DropdownTest, TapOpensAListOverEverything) {
    Tap(dropdown_->gameObject());
    ASSERT_TRUE(dropdown_->IsExpanded());
    RectTransform* item = dropdown_->ShowItem(3);
    ASSERT_NE(item, nullptr);
    const Rect r = RectOfObject(item->gameObject());
    // The raycast goes through the centre of the last item, where the button below may lie as
    // well; the first hit is the one in front.
    const auto hits = EventSystem::current().RaycastAll({r.x + r.width / 2, r.y + r.height / 2});
    ASSERT_FALSE(hits.empty());
    // The front hit may be a graphic nested in the item, so its ancestry is tested instead of its
    // identity.
    EXPECT_TRUE(hits.front().gameObject->transform()->IsChildOf(item)) << hits.front().gameObject->path();
}

// A series of picks and what they should report; expectedChanges is shorter than picks when a pick
// repeats the current value.
struct PickCase {
    const char* name;
    std::vector<int> picks;
    std::vector<int> expectedChanges;
    int finalValue;
};

class DropdownPickTest : public DropdownTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(DropdownPickTest, ValueChangedOnlyOnARealChange) {
    for (int pick : GetParam().picks) {
        Choose(pick);
        EXPECT_FALSE(dropdown_->IsExpanded()) << "a pick closes the list";
    }
    // With picks {1, 1} the first moves the value from 0 to 1 and reports it, while the second
    // finds 1 already set and reports nothing, which leaves {1}.
    EXPECT_EQ(changes, GetParam().expectedChanges);
    EXPECT_EQ(dropdown_->value, GetParam().finalValue);
    EXPECT_EQ(dropdown_->captionText->text,
              dropdown_->options[static_cast<std::size_t>(GetParam().finalValue)].text);
    EXPECT_EQ(underClicks, 0) << "taps on the list never reach what is under it";
}

// The value starts at 0, so picking 0 first is silent, while in BackAndForth the same pick after 3
// is a real change.
INSTANTIATE_TEST_SUITE_P(Picks, DropdownPickTest,
                         ::testing::Values(PickCase{"SameAsCurrent", {0}, {}, 0},
                                           PickCase{"NewOption", {2}, {2}, 2},
                                           PickCase{"TwiceTheSame", {1, 1}, {1}, 1},
                                           PickCase{"BackAndForth", {3, 0}, {3, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropdownTest, ATapOutsideClosesWithoutPickingOrClickingBelow) {
    Tap(dropdown_->gameObject());
    ASSERT_TRUE(dropdown_->IsExpanded());
    // Point coordinates grow downwards, unlike the positions passed to Ui: 800 is in the lower
    // part of the screen, over the button placed at -300.
    Tap(Vector2{270, 800});  // on the button below, outside the list
    Frame();                 // the closed list's objects go at the end of the frame
    EXPECT_FALSE(dropdown_->IsExpanded());
    EXPECT_TRUE(changes.empty());
    // The tap that closes the list is used up by doing so; the second tap, at the same point, is
    // the one that clicks.
    EXPECT_EQ(underClicks, 0);
    Tap(Vector2{270, 800});
    EXPECT_EQ(underClicks, 1) << "once closed, taps reach the button again";
}

TEST_F(DropdownTest, SetValueWithoutNotifyIsSilentAndOutOfRangeIsClamped) {
    dropdown_->SetValueWithoutNotify(2);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(dropdown_->captionText->text, "5 min");
    // There are four options, so 99 becomes index 3, and listeners receive the clamped 3, not the
    // 99. As changes then holds that single entry, the earlier silent set to 2 was never reported
    // late.
    dropdown_->SetValue(99);
    EXPECT_EQ(dropdown_->value, 3);
    EXPECT_EQ(changes, (std::vector<int>{3}));
}

}  // namespace
