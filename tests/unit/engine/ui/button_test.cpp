/*
 * Checks Button clicks, listeners and tints by sending simulated pointer input to objects built
 * for each test. ButtonTest loads a small screen from JSON, in which a tap on the button hides a
 * panel through a listener stored in the data; further listeners are added in code to tell the two
 * kinds apart. The panel's active flag therefore shows whether the authored listener ran, and
 * counters show the runtime ones. ButtonGateTest adds a table of interactable settings, and the
 * last two tests use UiFixture directly with objects of their own.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

class ButtonTest : public UiFixture {
  protected:
    // A button whose authored listener hides the "Panel" object beside it.
    void SetUp() override {
        // The listener names its target by reference, so loading has to resolve "Panel" to the
        // object built from the same JSON. SetActive receives the stored boolArgument, false,
        // which is what hides it.
        root_ =
            Build(R"({"name": "Screen", "components": [{"type": "RectTransform", "sizeDelta": [1080, 1920]}],
          "children": [
            {"name": "Panel", "components": [{"type": "RectTransform"}]},
            {"name": "Button", "components": [
              {"type": "RectTransform", "sizeDelta": [400, 160]},
              {"type": "Image"},
              {"type": "Button", "onClick": [
                {"target": {"ref": "Panel"}, "component": "GameObject", "method": "SetActive", "boolArgument": false}]}]}]})");
        button_ = root_->transform()->Find("Button")->gameObject()->GetComponent<Button>();
        panel_ = root_->transform()->Find("Panel")->gameObject();
    }
    // Plain pointers into the built objects; the fixture does not delete them.
    GameObject* root_ = nullptr;
    Button* button_ = nullptr;
    GameObject* panel_ = nullptr;
};

TEST_F(ButtonTest, AuthoredListenersRunOnTap) {
    // Checked before the tap, so a listener lost in loading is told apart from one that was loaded
    // but did not run.
    ASSERT_EQ(button_->onClick.persistentCallCount(), 1);
    Tap(button_->gameObject());
    EXPECT_FALSE(panel_->activeSelf());
}

TEST_F(ButtonTest, RemoveAllListenersKeepsTheAuthoredOnes) {
    int runtimeCalls = 0;
    button_->onClick.AddListener([&] { ++runtimeCalls; });
    button_->onClick.AddListener([&] { ++runtimeCalls; });
    // Only listeners added through AddListener are dropped. The one from the JSON belongs to the
    // button's data and has to survive.
    button_->onClick.RemoveAllListeners();
    Tap(button_->gameObject());
    EXPECT_EQ(runtimeCalls, 0);
    EXPECT_FALSE(panel_->activeSelf()) << "the authored listener still ran";
}

TEST_F(ButtonTest, RemoveListenerTakesOnlyThatOne) {
    std::vector<int> calls;
    // AddListener returns an id, and that id is the only way used here to name one lambda among
    // several.
    const int first = button_->onClick.AddListener([&] { calls.push_back(1); });
    button_->onClick.AddListener([&] { calls.push_back(2); });
    button_->onClick.RemoveListener(first);
    Tap(button_->gameObject());
    EXPECT_EQ(calls, (std::vector<int>{2}));
}

TEST_F(ButtonTest, ClonesKeepAuthoredListenersPointingIntoTheClone) {
    GameObject* copy = Instantiate(root_, canvas_->transform());
    Button* copied = copy->transform()->Find("Button")->gameObject()->GetComponent<Button>();
    copied->gameObject()->SetActive(true);
    // Copy and original share the same layout, so the original is switched off to keep it from
    // taking the tap.
    root_->SetActive(false);
    Tap(copied->gameObject());
    EXPECT_FALSE(copy->transform()->Find("Panel")->gameObject()->activeSelf());
    // activeSelf is the panel's own flag, so it stays true although its parent was just
    // deactivated. It would be false only if the copied listener still pointed at the original
    // panel.
    EXPECT_TRUE(panel_->activeSelf()) << "the original's panel is untouched";
}

// One combination of the button's own switch and that of a group above it; a click needs both to
// be on.
struct GateCase {
    const char* name;
    bool buttonInteractable;
    bool groupInteractable;
    bool clicks;
};

class ButtonGateTest : public ButtonTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(ButtonGateTest, OnlyAnInteractableButtonClicks) {
    button_->interactable = GetParam().buttonInteractable;
    // The group sits on the screen's root, not on the button, so its setting has to reach the
    // button through the hierarchy.
    root_->AddComponent<CanvasGroup>()->interactable = GetParam().groupInteractable;
    int clicks = 0;
    button_->onClick.AddListener([&] { ++clicks; });
    Tap(button_->gameObject());
    EXPECT_EQ(clicks, GetParam().clicks ? 1 : 0);
}

// Each switch is turned off alone, so a failing case names the one that was ignored.
INSTANTIATE_TEST_SUITE_P(Gates, ButtonGateTest,
                         ::testing::Values(GateCase{"Interactable", true, true, true},
                                           GateCase{"ButtonOff", false, true, false},
                                           GateCase{"GroupOff", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, PressedTintShowsWhileDownAndDisabledTintWhenOff) {
    auto* image = button_->gameObject()->GetComponent<Image>();
    const Vector2 at = Centre(button_->gameObject());
    Down(at);
    // The tint is kept in transitionColor, apart from the image's own color, so pressing never
    // overwrites what was authored.
    EXPECT_EQ(image->transitionColor(), button_->colors.pressedColor);
    EXPECT_EQ(image->color, Color::White()) << "the authored colour is untouched";
    Up(at);
    EXPECT_EQ(image->transitionColor(), button_->colors.highlightedColor) << "the pointer is still over it";
    // Far beyond the button's 400 by 160 area, so the highlight has to end.
    Move({at.x + 1000, at.y + 1000});
    EXPECT_EQ(image->transitionColor(), button_->colors.normalColor) << "the pointer left it";
    button_->interactable = false;
    // The field was written directly, and the disabled tint is looked for after a frame has run.
    Frame();
    EXPECT_EQ(image->transitionColor(), button_->colors.disabledColor);
}

TEST_F(UiFixture, AGraphicAddedAfterTheButtonIsStillItsTarget) {
    GameObject* object = Ui("Late", nullptr, {0, 0}, {300, 100});
    // The button is added while the object has no Image yet, so it cannot settle on its target
    // graphic once and for all at this point.
    auto* button = object->AddComponent<Button>();
    auto* image = object->AddComponent<Image>();
    Frame();
    Down(Centre(object));
    EXPECT_EQ(image->transitionColor(), button->colors.pressedColor);
}

TEST_F(UiFixture, UnknownListenerMethodsAreNamedAtLoad) {
    try {
        Build(R"({"name": "B", "components": [{"type": "RectTransform"}, {"type": "Button",
            "onClick": [{"target": {"ref": ""}, "component": "Button", "method": "Explode"}]}]})");
        // Reached only if loading succeeds. FAIL returns from the test, so the handler below sees
        // nothing but a real AssetError.
        FAIL() << "an unknown method was accepted";
    } catch (const AssetError& e) {
        const std::string message = e.what();
        // The message has to name both the property and the unknown method, so that the faulty
        // entry can be found in the asset.
        EXPECT_NE(message.find("onClick"), std::string::npos) << message;
        EXPECT_NE(message.find("Explode"), std::string::npos) << message;
    }
}

}  // namespace
