/*
 * Checks where layout groups put their children and how a content fitter resizes the container.
 * The tests add a group component and children to one 600 x 600 box, then compare screen rects
 * with numbers worked out by hand. They call no frame themselves, so reading a rect must already
 * give the current layout, even after a row is added or a text changes.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

// Layout in canvas units: a ConstantPixelSize canvas of scale 1 on a 1000x1000 screen, so
// screen rects read directly as units (y down from the top).
class LayoutTest : public UiFixture {
  protected:
    void SetUp() override {
        SetScreen(1000, 1000);
        auto* scaler = canvas_->GetComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
        scaler->scaleFactor = 1;
        box_ = Ui("Box", nullptr, {0, 0}, {600, 600});  // x 200..800, y 200..800
    }
    GameObject* Child(const std::string& name, Vector2 size) { return Ui(name, box_, {0, 0}, size); }
    Rect At(GameObject* object) { return RectOfObject(object); }
    GameObject* box_ = nullptr;
};

struct VerticalCase {
    const char* name;
    TextAnchor alignment;
    // Order is left, right, top, bottom: {10, 0, 20, 0} moves the first child from (200, 200) to
    // (210, 220).
    RectOffset padding;
    float spacing;
    // x, y of the first two children (100x50 and 200x80)
    Rect first, second;
};

class VerticalLayoutTest : public LayoutTest, public ::testing::WithParamInterface<VerticalCase> {};

TEST_P(VerticalLayoutTest, StacksChildrenTopDown) {
    const VerticalCase& c = GetParam();
    auto* group = box_->AddComponent<VerticalLayoutGroup>();
    group->childAlignment = c.alignment;
    group->padding = c.padding;
    group->spacing = c.spacing;
    // With expansion off the children pack together, so the alignment places the stack as a whole.
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    GameObject* a = Child("A", {100, 50});
    GameObject* b = Child("B", {200, 80});
    Child("Hidden", {300, 300})->SetActive(false);  // inactive children take no room
    EXPECT_EQ(At(a), c.first);
    EXPECT_EQ(At(b), c.second);
}

// MiddleCenter: the stack is 50 + 10 + 80 = 140 tall, so it starts at 200 + (600 - 140) / 2 = 430
// and the second child at 430 + 50 + 10 = 490. LowerRight: the stack ends at 800 - 30 = 770, which
// puts its children at 690 and 640.
INSTANTIATE_TEST_SUITE_P(
    Alignments, VerticalLayoutTest,
    ::testing::Values(
        VerticalCase{"UpperLeft", TextAnchor::UpperLeft, {}, 0, {200, 200, 100, 50}, {200, 250, 200, 80}},
        VerticalCase{"PaddingAndSpacing",
                     TextAnchor::UpperLeft,
                     {10, 0, 20, 0},
                     5,
                     {210, 220, 100, 50},
                     {210, 275, 200, 80}},
        VerticalCase{
            "MiddleCenter", TextAnchor::MiddleCenter, {}, 10, {450, 430, 100, 50}, {400, 490, 200, 80}},
        VerticalCase{"LowerRight",
                     TextAnchor::LowerRight,
                     {0, 20, 0, 30},
                     0,
                     {680, 640, 100, 50},
                     {580, 690, 200, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, ForceExpandSpreadsUncontrolledChildren) {
    box_->AddComponent<VerticalLayoutGroup>();  // defaults: sizes kept, expanded cells
    GameObject* a = Child("A", {100, 100});
    GameObject* b = Child("B", {100, 100});
    EXPECT_EQ(At(a), (Rect{200, 200, 100, 100}));
    // The children use 200 of the 600; half of the spare 400 goes to each cell, making it 300
    // tall.
    EXPECT_EQ(At(b), (Rect{200, 500, 100, 100})) << "each child heads a cell of half the room";
}

TEST_F(LayoutTest, ControlledChildrenShareTheRoomByFlexibility) {
    auto* group = box_->AddComponent<HorizontalLayoutGroup>();
    group->childControlWidth = true;
    group->childControlHeight = true;
    // Off, so that the spare width is shared by flexibleWidth alone.
    group->childForceExpandWidth = false;
    group->spacing = 0;
    GameObject* fixed = Child("Fixed", {0, 0});
    auto* e = fixed->AddComponent<LayoutElement>();
    e->preferredWidth = 100;
    GameObject* one = Child("One", {0, 0});
    one->AddComponent<LayoutElement>()->flexibleWidth = 1;
    GameObject* three = Child("Three", {0, 0});
    three->AddComponent<LayoutElement>()->flexibleWidth = 3;
    EXPECT_EQ(At(fixed), (Rect{200, 200, 100, 600})) << "force-expanded height fills the row";
    // The fixed child leaves 600 - 100 = 500, split 1 to 3 into 125 and 375.
    EXPECT_EQ(At(one), (Rect{300, 200, 125, 600}));
    EXPECT_EQ(At(three), (Rect{425, 200, 375, 600}));
}

struct GridCase {
    const char* name;
    GridConstraint constraint;
    int count;
    GridCorner corner;
    int index;  // which child to check
    Rect expected;
};

class GridLayoutTest : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayoutTest, PlacesChildrenInCells) {
    const GridCase& c = GetParam();
    auto* grid = box_->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 100};
    grid->spacing = {20, 10};
    // Left 30 and top 40 put the first cell at (230, 240). With the spacing, cells step by 120
    // across and 110 down.
    grid->padding = {30, 0, 40, 0};
    grid->constraint = c.constraint;
    // Matters to the FixedColumnCount cases; the Flexible ones still get four columns.
    grid->constraintCount = 2;
    grid->startCorner = c.corner;
    std::vector<GameObject*> children;
    for (int i = 0; i < 7; ++i) children.push_back(Child("Cell " + std::to_string(i), {10, 10}));
    EXPECT_EQ(At(children[static_cast<std::size_t>(c.index)]), c.expected);
}

// Index 5 in four columns and index 3 in two both land in the second row and column: x 230 + 120 =
// 350, y 240 + 110 = 350. From the upper right, child 0 takes the right-hand of the two columns,
// at x 350.
INSTANTIATE_TEST_SUITE_P(
    Grids, GridLayoutTest,
    // Flexible: (600 - 30 + 20) / 120 = 4 columns.
    ::testing::Values(
        GridCase{
            "FlexibleFirst", GridConstraint::Flexible, 7, GridCorner::UpperLeft, 0, {230, 240, 100, 100}},
        GridCase{
            "FlexibleWraps", GridConstraint::Flexible, 7, GridCorner::UpperLeft, 5, {350, 350, 100, 100}},
        GridCase{"TwoColumns",
                 GridConstraint::FixedColumnCount,
                 7,
                 GridCorner::UpperLeft,
                 3,
                 {350, 350, 100, 100}},
        GridCase{"FromTheUpperRight",
                 GridConstraint::FixedColumnCount,
                 7,
                 GridCorner::UpperRight,
                 0,
                 {350, 240, 100, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, FitterSizesContentToItsRows) {
    auto* group = box_->AddComponent<VerticalLayoutGroup>();
    group->padding = {0, 0, 10, 10};
    group->spacing = 5;
    box_->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) Child("Row", {100, 40});
    EXPECT_FLOAT_EQ(At(box_).height, 10 + 3 * 40 + 2 * 5 + 10);
    // Added after the height was read, so a height kept from before would fail: one more row and
    // gap turn 150 into 195.
    Child("Row", {100, 40});
    EXPECT_FLOAT_EQ(At(box_).height, 10 + 4 * 40 + 3 * 5 + 10) << "a new row grows it";
}

TEST_F(LayoutTest, GridFitterCountsRowsAtTheCurrentWidth) {
    auto* grid = box_->AddComponent<GridLayoutGroup>();
    // Three columns need all 600 units, so the test also relies on the default spacing being zero;
    // a gap would leave two columns and four rows.
    grid->cellSize = {200, 100};
    box_->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 7; ++i) Child("Cell", {1, 1});
    EXPECT_FLOAT_EQ(At(box_).height, 300) << "3 columns of 200 in 600: 3 rows";
}

TEST_F(LayoutTest, WrappedTextGrowsItsRow) {
    auto* group = box_->AddComponent<VerticalLayoutGroup>();
    // The label starts at 0 x 0, so the group has to give it a width to wrap in and then the
    // height its lines need.
    group->childControlHeight = true;
    group->childControlWidth = true;
    group->childForceExpandHeight = false;
    box_->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    auto* text = Child("Label", {0, 0})->AddComponent<Text>();
    text->fontSize = 40;
    text->text = "one";
    const float oneLine = At(box_).height;
    text->text = "many words that cannot possibly fit on one line of six hundred units at this size";
    EXPECT_GT(oneLine, 30);
    // The factor of 2.5 asks for more than a single wrap onto a second line.
    EXPECT_GT(At(box_).height, 2.5f * oneLine);
}

}  // namespace
