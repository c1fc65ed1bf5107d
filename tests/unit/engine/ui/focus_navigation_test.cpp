/*
 * Feeds key and pointer events through whole frames and checks which widget ends up selected,
 * clicked or ringed. The helpers queue input and run a frame; a test then reads the selection from
 * the event system, the walking order from the focus candidates, or the names that the click
 * listeners collect. Cover() puts a full-screen blocker in front of the buttons, to see how focus
 * is dropped, moved and handed back. Scene changes made directly, such as hiding a widget, are
 * checked after a further frame.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigation.h"
#include "engine/ui/image.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

// A 3 x 2 grid of buttons (canvas units; the screen is 540x960, half a pixel per unit) and a
// button on a row of its own below them, a little to the right.
class FocusTest : public UiFixture {
  protected:
    void SetUp() override {
        // Centres lie 300 units apart and widgets are 200 wide, which leaves gaps of 100. Columns
        // sit at x -300, 0 and 300, rows at y 400 and 100, with y growing upwards.
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                grid_.push_back(Widget("Cell" + std::to_string(row) + std::to_string(column),
                                       {-300.0f + 300.0f * static_cast<float>(column),
                                        400.0f - 300.0f * static_cast<float>(row)}));
            }
        }
        below_ = Widget("Below", {120, -400});
        Frame();
    }
    Button* Widget(const std::string& name, Vector2 at) {
        GameObject* object = Ui(name, nullptr, at, {200, 200});
        object->AddComponent<Image>();
        auto* button = object->AddComponent<Button>();
        // The name is captured by value, because the listener runs long after this call's
        // reference parameter is gone.
        button->onClick.AddListener([this, name] { clicked_.push_back(name); });
        return button;
    }
    // A full-screen raycast target, like a dialog's scrim, holding a button of its own.
    Button* Cover(const std::string& button) {
        // At half a pixel per unit, 1080 x 1920 covers the whole 540x960 screen. The button is a
        // child of the scrim, so switching the scrim off takes both away.
        GameObject* scrim = Ui("Scrim", nullptr, {0, 0}, {1080, 1920});
        scrim->AddComponent<Image>();
        GameObject* object = Ui(button, scrim, {0, 0}, {200, 200});
        object->AddComponent<Image>();
        return object->AddComponent<Button>();
    }
    // Both edges of the key are queued before a single frame, so one call is one complete
    // keystroke.
    void Press(Key key) {
        InputState::Of(runtime_).QueueKey(key, true);
        InputState::Of(runtime_).QueueKey(key, false);
        Frame();
    }
    void ShiftTab() {
        // Shift gets no frame of its own here, so it goes down together with Tab. Its release is
        // followed by a frame, so that later presses are not shifted.
        InputState::Of(runtime_).QueueKey(Key::LeftShift, true);
        Press(Key::Tab);
        InputState::Of(runtime_).QueueKey(Key::LeftShift, false);
        Frame();
    }
    std::string Focused() {
        GameObject* selected = EventSystem::current().selected();
        return selected ? selected->name() : "";
    }
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (const FocusCandidate& c : FocusCandidates(UiSystem::Of(runtime_)))
            names.push_back(c.selectable->gameObject()->name());
        return names;
    }

    // Filled row by row, index = row * 3 + column: grid_[0] is Cell00 and grid_[5] is Cell12. The
    // button below is kept apart, so a loop over the grid misses it.
    std::vector<Button*> grid_;
    Button* below_ = nullptr;
    std::vector<std::string> clicked_;
};

TEST_F(FocusTest, ReadingOrderIsRowsTopDownThenLeftToRight) {
    EXPECT_EQ(Order(), (std::vector<std::string>{"Cell00", "Cell01", "Cell02", "Cell10", "Cell11", "Cell12",
                                                 "Below"}));
}

TEST_F(FocusTest, TabWalksTheOrderAndWrapsShiftTabWalksBack) {
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Cell00") << "nothing focused: the first";
    EXPECT_TRUE(EventSystem::current().focusRingVisible());
    // Six more steps from index 0 of the seven widgets reach index 6, the last one, so the Tab
    // after these has to wrap.
    for (int i = 0; i < 6; ++i) Press(Key::Tab);
    EXPECT_EQ(Focused(), "Below");
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Cell00") << "wraps to the first";
    ShiftTab();
    EXPECT_EQ(Focused(), "Below") << "back from the first wraps to the last";
}

struct ArrowCase {
    const char* name;
    const char* from;
    Key key;
    const char* to;  // "" when the focus stays
};

class ArrowTest : public FocusTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTest, MovesToTheNearestThatWay) {
    const ArrowCase& c = GetParam();
    GameObject* from = nullptr;
    // Keeps the earlier value unless the name matches; a case that names no existing widget would
    // leave this null.
    for (Button* b : grid_) from = b->gameObject()->name() == c.from ? b->gameObject() : from;
    if (std::string(c.from) == "Below") from = below_->gameObject();
    EventSystem::current().SetSelected(from, true);
    Press(c.key);
    // An empty target means no move, so the expected name falls back to the start: Left from
    // Cell10 expects Cell10.
    EXPECT_EQ(Focused(), *c.to ? c.to : c.from);
}

// Below sits at x 120, which is 120 units from the middle column and 180 from the right one, so Up
// from it picks Cell11 over Cell12.
INSTANTIATE_TEST_SUITE_P(Grid, ArrowTest,
                         ::testing::Values(ArrowCase{"RightInARow", "Cell00", Key::Right, "Cell01"},
                                           ArrowCase{"DownAColumn", "Cell01", Key::Down, "Cell11"},
                                           ArrowCase{"UpAColumn", "Cell12", Key::Up, "Cell02"},
                                           ArrowCase{"LeftAtTheEdgeStays", "Cell10", Key::Left, ""},
                                           ArrowCase{"DownToTheNearestBelow", "Cell11", Key::Down, "Below"},
                                           ArrowCase{"UpFromBelowToTheNearest", "Below", Key::Up, "Cell11"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FocusTest, EnterActsOnTheFocusedWidgetAsATapWould) {
    Press(Key::Tab);
    Press(Key::Tab);
    Press(Key::Return);
    Press(Key::KeypadEnter);
    EXPECT_EQ(clicked_, (std::vector<std::string>{"Cell01", "Cell01"}));
}

TEST_F(FocusTest, EnterWithNothingFocusedFirstShowsWhereTheFocusStarts) {
    Press(Key::Return);
    EXPECT_EQ(Focused(), "Cell00");
    EXPECT_TRUE(clicked_.empty()) << "nothing acted on before the user could see it";
    Press(Key::Return);
    EXPECT_EQ(clicked_, std::vector<std::string>{"Cell00"});
}

TEST_F(FocusTest, SomethingInFrontTakesTheWidgetsBehindOutOfReach) {
    Cover("OnTop");
    EXPECT_EQ(Order(), std::vector<std::string>{"OnTop"});
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "OnTop");
}

TEST_F(FocusTest, AFocusedWidgetThatGetsCoveredIsNotActedOn) {
    Press(Key::Tab);
    ASSERT_EQ(Focused(), "Cell00");
    Cover("No")->onClick.AddListener([this] { clicked_.push_back("No"); });
    // The test runs no frame of its own after adding the cover, so this keystroke must both notice
    // it and keep Return from clicking Cell00.
    Press(Key::Return);
    EXPECT_EQ(Focused(), "No") << "the focus moves into what covers it";
    EXPECT_TRUE(clicked_.empty());
    Press(Key::Return);
    EXPECT_EQ(clicked_, std::vector<std::string>{"No"});
}

// Something covers the focused Cell00 (an overlay with its own button) and later goes away.
struct CoverCase {
    const char* name;
    bool tabIntoCover;  // the user moves the focus onto the cover's button meanwhile
    bool hideWidgetWhileCovered;
    const char* focusedAfter;  // once the cover is gone
};

class CoverTest : public FocusTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoverTest, ACoveredWidgetGivesUpTheFocusAndGetsItBack) {
    const CoverCase& c = GetParam();
    Press(Key::Tab);
    ASSERT_EQ(Focused(), "Cell00");
    // Cover() hands back the inner button; its parent is the scrim, which has to be hidden to
    // uncover the grid.
    GameObject* cover = Cover("Inside")->transform()->parent()->gameObject();
    Frame();
    EXPECT_EQ(Focused(), "") << "no ring around what cannot be seen";
    EXPECT_FALSE(EventSystem::current().focusRingVisible());
    if (c.tabIntoCover) {
        Press(Key::Tab);
        ASSERT_EQ(Focused(), "Inside");
    }
    // With Cell00 inactive there is nothing to hand the focus back to, so this case ends with no
    // selection and no ring.
    if (c.hideWidgetWhileCovered) grid_[0]->gameObject()->SetActive(false);
    cover->SetActive(false);
    Frame();
    EXPECT_EQ(Focused(), c.focusedAfter);
    EXPECT_EQ(EventSystem::current().focusRingVisible(), std::string(c.focusedAfter) != "");
}

INSTANTIATE_TEST_SUITE_P(Covers, CoverTest,
                         ::testing::Values(CoverCase{"Untouched", false, false, "Cell00"},
                                           CoverCase{"FocusMovedIntoTheCover", true, false, "Cell00"},
                                           CoverCase{"WidgetHiddenMeanwhile", false, true, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FocusTest, ThePointerHidesTheRingAndAGoneWidgetLosesTheFocus) {
    Press(Key::Tab);
    ASSERT_TRUE(EventSystem::current().focusRingVisible());
    // Pixel (10, 10) misses the widgets: Cell00, the nearest to that corner, starts at (70, 230).
    Down({10, 10});
    Up({10, 10});
    EXPECT_FALSE(EventSystem::current().focusRingVisible()) << "the pointer is in use";
    grid_[0]->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(Focused(), "");
}

TEST_F(FocusTest, TheRingIsDrawnAroundTheFocusedWidget) {
    DrawList before;
    UiSystem::Of(runtime_).BuildDrawList(before);
    Press(Key::Tab);
    DrawList after;
    UiSystem::Of(runtime_).BuildDrawList(after);
    // An ASSERT, because the lookup below indexes just past the old commands and needs the new
    // ones to exist.
    ASSERT_EQ(after.commands.size(), before.commands.size() + 4) << "four edges";
    const Rect cell = RectOfObject(grid_[0]->gameObject());
    // Relies on the ring being appended after the earlier commands, with its top edge first.
    const Rect top = after.commands[before.commands.size()].dst;
    EXPECT_LT(top.x, cell.x);
    EXPECT_LT(top.y, cell.y);
    EXPECT_GT(top.x + top.width, cell.x + cell.width);
}

TEST_F(FocusTest, ThePointerOverAButtonHighlightsIt) {
    auto* image = grid_[0]->gameObject()->GetComponent<Image>();
    const Rect r = RectOfObject(grid_[0]->gameObject());
    Move({r.x + r.width / 2, r.y + r.height / 2});
    EXPECT_EQ(image->transitionColor(), grid_[0]->colors.highlightedColor);
    Move({1, 1});
    EXPECT_EQ(image->transitionColor(), grid_[0]->colors.normalColor);
}

}  // namespace
