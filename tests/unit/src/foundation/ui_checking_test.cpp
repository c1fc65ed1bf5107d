/*
 * Puts a pointer over two overlapping panels and checks what UIChecking answers about the elements
 * beneath it. The fixture builds the panels on the UI layer. Each test moves the pointer, or
 * changes the layers first, and then asks two different questions: is any hit on the UI layer, and
 * does the front hit have this name.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "foundation/ui_checking.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

class UICheckingTest : public UiFixture {
  protected:
    // Two overlapping panels: "Back" at the left, "Front" drawn over its right half.
    UICheckingTest() {
        // In canvas units Back spans -300 to 100 and Front -100 to 300, so they share -100 to 100.
        // Back is made first so that Front ends up on top.
        back_ = Panel("Back", {-100, 0});
        front_ = Panel("Front", {100, 0});
    }
    GameObject* Panel(const std::string& name, Vector2 at) {
        GameObject* object = Ui(name, nullptr, at, {400, 400});
        object->SetLayer(UIChecking::UILayer);
        object->AddComponent<Image>();
        return object;
    }
    void PointAt(Vector2 screen) { Move(screen); }

    GameObject* back_ = nullptr;
    GameObject* front_ = nullptr;
};

TEST_F(UICheckingTest, TheUiLayerIsTheOneUiObjectsAreAuthoredOn) {
    EXPECT_EQ(UIChecking::UILayer, 5);
}

TEST_F(UICheckingTest, OnlyTheFrontMostElementCountsForTheNameCheck) {
    PointAt({270, 480});  // the middle of the overlap
    EXPECT_TRUE(UIChecking::IsPointerOverUIElementName("Front"));
    EXPECT_FALSE(UIChecking::IsPointerOverUIElementName("Back")) << "hits behind the first are not examined";
    EXPECT_FALSE(UIChecking::IsPointerOverUIElementName("front")) << "names match exactly";
    EXPECT_TRUE(UIChecking::IsPointerOverUIElement());

    PointAt({185, 480});  // only the back panel
    EXPECT_TRUE(UIChecking::IsPointerOverUIElementName("Back"));
    EXPECT_FALSE(UIChecking::IsPointerOverUIElementName("Front"));
}

TEST_F(UICheckingTest, NothingUnderThePointerAnswersFalse) {
    PointAt({10, 10});
    EXPECT_FALSE(UIChecking::IsPointerOverUIElement());
    EXPECT_FALSE(UIChecking::IsPointerOverUIElementName("Back"));
    EXPECT_FALSE(UIChecking::IsPointerOverUIElementName(""));
}

TEST_F(UICheckingTest, ElementsOffTheUiLayerAreNotUserInterface) {
    back_->SetLayer(0);
    front_->SetLayer(0);
    PointAt({270, 480});
    EXPECT_FALSE(UIChecking::IsPointerOverUIElement());
    EXPECT_TRUE(UIChecking::IsPointerOverUIElementName("Front")) << "the name check looks at any layer";
    // Back stays on layer 0, so this one hit has to turn the answer.
    front_->SetLayer(UIChecking::UILayer);
    EXPECT_TRUE(UIChecking::IsPointerOverUIElement()) << "one hit on the layer is enough";
}

}  // namespace
