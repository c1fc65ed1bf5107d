/*
 * Scrolls a list of ten button rows by drag, wheel, inertia and normalized position, and checks
 * where its content ends up. Build() nests view, viewport, content and rows, then connects them to
 * the ScrollRect; the tests follow the content's top edge in screen pixels. That edge is at 280
 * when scrolled to the top and at -320 at the end, and the rows record their clicks so that drags
 * and taps can be told apart.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

// A viewport 400 px tall (y 280..680) over a list of 10 rows 100 px (200 units) tall. The
// viewport is a child stretched over the scroll view, or (ownViewport) the scroll view itself.
class ScrollRectTest : public UiFixture {
  protected:
    void SetUp() override { Build(false); }
    void Build(bool ownViewport) {
        GameObject* view = Ui("Scroll View", nullptr, {0, 0}, {800, 800});
        view->AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 1};
        GameObject* viewport = view;
        if (!ownViewport) {
            viewport = Ui("Viewport", view, {0, 0}, {0, 0});
            RectOf(viewport)->StretchToParent();
        }
        GameObject* content = Ui("Content", viewport, {0, 0}, {0, 0});
        auto* contentRect = RectOf(content);
        // Anchors and pivot on the top edge keep the content's top at the viewport's top while the
        // fitter makes it grow downwards.
        contentRect->anchorMin = {0, 1};
        contentRect->anchorMax = {1, 1};
        contentRect->pivot = {0.5f, 1};
        auto* column = content->AddComponent<VerticalLayoutGroup>();
        // Rows are created with no width and 200 units of height, so the column sets the width and
        // leaves the height alone.
        column->childControlWidth = true;
        column->childControlHeight = false;
        column->childForceExpandHeight = false;
        content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        for (int i = 0; i < 10; ++i) {
            GameObject* row = Ui("Row " + std::to_string(i), content, {0, 0}, {0, 200});
            row->AddComponent<Image>();
            auto* button = row->AddComponent<Button>();
            button->onClick.AddListener([this, i] { clicked.push_back(i); });
        }
        scroll_ = view->AddComponent<ScrollRect>();
        scroll_->content = contentRect;
        scroll_->viewport = RectOf(viewport);
        // Off by default here, so the content rests where the pointer let go and drag distances
        // can be checked exactly.
        scroll_->inertia = false;
        Frame();
    }
    float ContentTop() { return RectOfObject(scroll_->content->gameObject()).y; }
    void Drag(Vector2 from, float dy, int steps = 4) {
        Down(from);
        // The last step lands on the full distance, so the release adds no movement: -100 in 4
        // steps visits 575, 550, 525 and 500 from 600.
        for (int i = 1; i <= steps; ++i)
            Move({from.x, from.y + dy * static_cast<float>(i) / static_cast<float>(steps)});
        Up({from.x, from.y + dy});
    }
    ScrollRect* scroll_ = nullptr;
    std::vector<int> clicked;
};

TEST_F(ScrollRectTest, ContentFitsItsRows) {
    EXPECT_FLOAT_EQ(RectOfObject(scroll_->content->gameObject()).height, 1000);
    EXPECT_FLOAT_EQ(ContentTop(), 280);
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 1);
}

struct DragCase {
    const char* name;
    std::vector<float> drags;  // screen pixels, negative is up
    float expectedTop;
};

class ScrollDragTest : public ScrollRectTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScrollDragTest, DraggingMovesTheContentWithinBounds) {
    for (float dy : GetParam().drags) Drag({270, 600}, dy);
    EXPECT_FLOAT_EQ(ContentTop(), GetParam().expectedTop);
    EXPECT_TRUE(clicked.empty()) << "a drag is not a tap";
}

// UpThenDown: 280 - 250 + 100 = 130. PastTheEnd: two drags already bring 280 to -320, and the
// third must change nothing.
INSTANTIATE_TEST_SUITE_P(Drags, ScrollDragTest,
                         ::testing::Values(DragCase{"UpByAWholeRow", {-100}, 180},
                                           DragCase{"DownAtTheTopStays", {150}, 280},
                                           // 1000 px of rows in a 400 px view: at most 600 px of travel.
                                           DragCase{"PastTheEndStopsAtTheLastRow", {-300, -300, -300}, -320},
                                           DragCase{"UpThenDown", {-250, 100}, 130}),
                         [](const auto& info) { return std::string(info.param.name); });

class ViewportKindTest : public ScrollRectTest, public ::testing::WithParamInterface<bool> {
  protected:
    // Replaces the base setup rather than adding to it, so a single scroll view is built, of the
    // kind the parameter asks for.
    void SetUp() override { Build(GetParam()); }
};

TEST_P(ViewportKindTest, RowsAreClippedToTheViewport) {
    DrawList list;
    UiSystem::Of(runtime_).BuildDrawList(list);
    // The view's own background, then rows 0..3 (4 rows fill 400 px), nothing further down.
    int rows = 0;
    for (const DrawCommand& c : list.commands) {
        // The view's background must stay unclipped even when the view is its own viewport, or the
        // count of 4 would be off.
        if (!c.clipped) continue;
        ++rows;
        EXPECT_EQ(c.clip, (ClipRect{70, 280, 400, 400}));
    }
    EXPECT_EQ(rows, 4);
    // A row hanging below the viewport is not hit below the viewport's edge.
    Drag({270, 600}, -50);
    // The drag brings the content top to 230, so row 4 spans 630 to 730 while the viewport ends at
    // 680. The tap at 690 is on the row but outside the viewport; the one at 670 is inside both.
    Tap(Vector2{270, 690});
    EXPECT_TRUE(clicked.empty());
    Tap(Vector2{270, 670});
    EXPECT_EQ(clicked, (std::vector<int>{4}));
}

INSTANTIATE_TEST_SUITE_P(Viewports, ViewportKindTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OwnRect" : "ChildViewport"; });

TEST_F(ScrollRectTest, InertiaCoastsThenStopsAtTheEnd) {
    scroll_->inertia = true;
    Drag({270, 600}, -200, 2);
    const float released = ContentTop();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_LT(ContentTop(), released) << "still moving after the release";
    // Long enough to coast the rest of the way; the speed must then be zero, not just held back by
    // the bound.
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_FLOAT_EQ(ContentTop(), -320);
    EXPECT_EQ(scroll_->velocity().y, 0);
}

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContent) {
    scroll_->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(ContentTop(), -320);
    scroll_->SetVerticalNormalizedPosition(0.5f);
    // Half of the 600 px of travel: 280 - 300 = -20.
    EXPECT_FLOAT_EQ(ContentTop(), -20);
}

TEST_F(ScrollRectTest, TheWheelScrolls) {
    InputState::Of(runtime_).QueuePointer({PointerEvent::Type::Wheel, {270, 480}, {0, -1}});
    Frame();
    // The distance per notch is left open; a negative y just has to move the content up.
    EXPECT_LT(ContentTop(), 280);
}

}  // namespace
