/*
 * Checks when a Toggle changes state, which events that raises and whether its check mark is
 * drawn, alone and inside a ToggleGroup. MakeToggle builds each toggle and logs its changes to the
 * shared events list as name plus ":on" or ":off", so one list shows both what fired and in what
 * order across several toggles. The parameterised test sets the state from code; the other two tap
 * it.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

class ToggleTest : public UiFixture {
  protected:
    Toggle* MakeToggle(const std::string& name, Vector2 at, bool on, ToggleGroup* group = nullptr) {
        GameObject* object = Ui(name, nullptr, at, {200, 100});
        object->AddComponent<Image>();
        GameObject* check = Ui("Checkmark", object, {0, 0}, {50, 50});
        auto* mark = check->AddComponent<Image>();
        mark->raycastTarget = false;
        auto* toggle = object->AddComponent<Toggle>();
        toggle->isOn = on;
        toggle->graphic = mark;
        toggle->group = group;
        toggle->SetEnabled(false);  // re-enable so the group registration runs with the fields set
        toggle->SetEnabled(true);
        // Subscribed last, so a change made while the toggle is being set up or joins its group
        // leaves no entry in events.
        toggle->onValueChanged.AddListener(
            [this, name](bool v) { events.push_back(name + (v ? ":on" : ":off")); });
        return toggle;
    }
    std::vector<std::string> events;
};

struct SetCase {
    const char* name;
    bool start;
    bool set;
    bool notify;
    std::vector<std::string> expected;
};

class ToggleSetTest : public ToggleTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(ToggleSetTest, ValueChangedOnlyOnARealChange) {
    const SetCase& c = GetParam();
    Toggle* toggle = MakeToggle("T", {0, 0}, c.start);
    if (c.notify) {
        toggle->SetIsOn(c.set);
    } else {
        toggle->SetIsOnWithoutNotify(c.set);
    }
    EXPECT_EQ(toggle->isOn, c.set);
    EXPECT_EQ(events, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Sets, ToggleSetTest,
                         ::testing::Values(SetCase{"OffToOn", false, true, true, {"T:on"}},
                                           SetCase{"OnToOff", true, false, true, {"T:off"}},
                                           SetCase{"SameValue", true, true, true, {}},
                                           SetCase{"WithoutNotify", false, true, false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToggleTest, TapFlipsItAndTheCheckmarkFollows) {
    Toggle* toggle = MakeToggle("T", {0, 0}, false);
    Frame();
    Image* mark = toggle->graphic->gameObject()->GetComponent<Image>();
    DrawList list;
    // The same list is filled again after the tap. Comparing the two counts relies on
    // BuildDrawList starting the list over and not appending to it.
    UiSystem::Of(runtime_).BuildDrawList(list);
    const std::size_t offCommands = list.commands.size();
    Tap(toggle->gameObject());
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(events, (std::vector<std::string>{"T:on"}));
    UiSystem::Of(runtime_).BuildDrawList(list);
    EXPECT_EQ(list.commands.size(), offCommands + 1) << "the check mark is drawn once on";
    EXPECT_EQ(mark->FinalColor(1).a, 1);
}

TEST_F(ToggleTest, AGroupKeepsExactlyOneOn) {
    GameObject* holder = Ui("Tabs", nullptr, {0, 600}, {10, 10});
    auto* group = holder->AddComponent<ToggleGroup>();
    // The toggles are 200 units wide and 300 apart, so they do not overlap and a tap reaches just
    // the one it names.
    Toggle* a = MakeToggle("A", {-300, 0}, true, group);
    Toggle* b = MakeToggle("B", {0, 0}, false, group);
    Toggle* c = MakeToggle("C", {300, 0}, false, group);
    Tap(b->gameObject());
    EXPECT_FALSE(a->isOn);
    EXPECT_TRUE(b->isOn);
    EXPECT_FALSE(c->isOn);
    // The order matters: the toggle that was on reports its switch-off before the tapped one
    // reports its switch-on. C was off already and stays silent.
    EXPECT_EQ(events, (std::vector<std::string>{"A:off", "B:on"}));
    events.clear();
    Tap(b->gameObject());
    EXPECT_TRUE(b->isOn) << "the last one on stays on";
    EXPECT_TRUE(events.empty());
    // The same tap that was refused above now turns the last toggle off, so the group's flag alone
    // decides whether none may be on.
    group->allowSwitchOff = true;
    Tap(b->gameObject());
    EXPECT_FALSE(b->isOn);
    EXPECT_EQ(events, (std::vector<std::string>{"B:off"}));
}

}  // namespace
