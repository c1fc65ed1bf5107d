/*
 * Checks which objects the EventSystem finds under a point and which of them receive the pointer
 * events. The first tests build overlapping panels and compare the names returned by NamesAt,
 * front-most first, while varying sorting, canvas groups, target flags and clipping. The later
 * ones attach a PointerRecorder, whose log keeps events in the order they arrive, and press,
 * release or tap. The final test makes a click listener throw and checks that the error is logged.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

// Records the pointer events it takes, as a play button holding a sound while pressed would.
class PointerRecorder : public Behaviour,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler {
    REFLECT_DERIVED(PointerRecorder, Behaviour)
  public:
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    // One list for all three events, so tests can check their order as well as their number.
    std::vector<std::string> log;
};

class EventSystemTest : public UiFixture {
  protected:
    // The Image is what a raycast can hit, so tests that need an object to be ignored switch it
    // off on that component.
    GameObject* Panel(const std::string& name, GameObject* parent, Vector2 at, Vector2 size) {
        GameObject* object = Ui(name, parent, at, size);
        object->AddComponent<Image>();
        return object;
    }
    // Keeps the order of RaycastAll, so a comparison checks the stacking and not just which
    // objects were hit.
    std::vector<std::string> NamesAt(Vector2 point) {
        std::vector<std::string> names;
        for (const auto& hit : EventSystem::current().RaycastAll(point))
            names.push_back(hit.gameObject->name());
        return names;
    }
    // The point that a panel placed at {0, 0} under the canvas is centred on.
    const Vector2 centre_{270, 480};
};

TEST_F(EventSystemTest, RaycastFindsTheFrontMostFirst) {
    GameObject* back = Panel("Back", nullptr, {0, 0}, {400, 400});
    Panel("Child", back, {0, 0}, {100, 100});
    Panel("Front", nullptr, {0, 0}, {200, 200});
    // Later siblings cover earlier ones and children cover their parent, hence Front, Child, Back.
    // The second point is 80 to the left and must miss Front although half its width is 100:
    // points and panel sizes do not share a scale.
    EXPECT_EQ(NamesAt(centre_), (std::vector<std::string>{"Front", "Child", "Back"}));
    // Off the small ones, only the big one is hit.
    EXPECT_EQ(NamesAt({270 - 80, 480}), (std::vector<std::string>{"Back"}));
}

TEST_F(EventSystemTest, ASortingCanvasDrawsAndHitsAboveItsParents) {
    GameObject* popup = Panel("Popup", nullptr, {0, 0}, {100, 100});
    auto* canvas = popup->AddComponent<Canvas>();
    // Popup is created before Later and would normally lie beneath it. With its own sorting order
    // of 10 it comes to the front.
    canvas->overrideSorting = true;
    canvas->sortingOrder = 10;
    Panel("Later", nullptr, {0, 0}, {200, 200});
    EXPECT_EQ(NamesAt(centre_), (std::vector<std::string>{"Popup", "Later"}));
    // The same objects with an order below the parent canvas: Popup drops behind Later but can
    // still be hit.
    canvas->sortingOrder = -1;
    EXPECT_EQ(NamesAt(centre_), (std::vector<std::string>{"Later", "Popup"}));
}

// Settings for an outer and an inner group, with the names expected at the centre from front to
// back.
struct GroupCase {
    const char* name;
    bool blocksRaycasts;
    bool ignoreParentGroups;
    bool innerBlocks;
    std::vector<std::string> expected;
};

class CanvasGroupGatingTest : public EventSystemTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(CanvasGroupGatingTest, BlocksRaycastsGatesEverythingBelow) {
    const GroupCase& c = GetParam();
    Panel("Floor", nullptr, {0, 0}, {500, 500});
    GameObject* overlay = Panel("Overlay", nullptr, {0, 0}, {300, 300});
    // With false here, Overlay and the panel inside it both let the ray through, even if the inner
    // group blocks: PassThrough leaves just Floor.
    overlay->AddComponent<CanvasGroup>()->blocksRaycasts = c.blocksRaycasts;
    GameObject* inner = Panel("Inner", overlay, {0, 0}, {100, 100});
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    // Ignoring parent groups cuts that inheritance. In InnerRestartsTheChain Inner is hit although
    // Overlay around it is not.
    innerGroup->ignoreParentGroups = c.ignoreParentGroups;
    innerGroup->blocksRaycasts = c.innerBlocks;
    EXPECT_EQ(NamesAt(centre_), c.expected);
}

// InnerPassesThrough shows that a group acts downwards only: Inner turns itself off, and Overlay
// above it is still hit.
INSTANTIATE_TEST_SUITE_P(
    Groups, CanvasGroupGatingTest,
    ::testing::Values(GroupCase{"Blocking", true, false, true, {"Inner", "Overlay", "Floor"}},
                      GroupCase{"PassThrough", false, false, true, {"Floor"}},
                      GroupCase{"InnerRestartsTheChain", false, true, true, {"Inner", "Floor"}},
                      GroupCase{"InnerPassesThrough", true, false, false, {"Overlay", "Floor"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, NonTargetsAndInactiveObjectsAreNotHit) {
    GameObject* a = Panel("Decoration", nullptr, {0, 0}, {200, 200});
    // Three separate ways to drop out of raycasts: the graphic's target flag, an inactive object,
    // and a disabled component on an active object. All three panels cover the tested point, so an
    // empty result needs each of them to work.
    a->GetComponent<Image>()->raycastTarget = false;
    GameObject* b = Panel("Hidden", nullptr, {0, 0}, {200, 200});
    b->SetActive(false);
    GameObject* c = Panel("Disabled", nullptr, {0, 0}, {200, 200});
    c->GetComponent<Image>()->SetEnabled(false);
    EXPECT_TRUE(NamesAt(centre_).empty());
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ClippedPartsAreNotHit) {
    GameObject* viewport = Panel("Viewport", nullptr, {0, 0}, {200, 200});
    // The viewport's own image is taken out of the results, so Wide is the only possible name; the
    // mask still clips without it.
    viewport->GetComponent<Image>()->raycastTarget = false;
    viewport->AddComponent<RectMask2D>();
    Panel("Wide", viewport, {0, 0}, {800, 100});
    EXPECT_EQ(NamesAt(centre_), (std::vector<std::string>{"Wide"}));
    // 150 to the right is still within the 800 wide child but beyond the 200 wide viewport, so a
    // hit here would mean that clipping was ignored.
    EXPECT_TRUE(NamesAt({270 + 150, 480}).empty()) << "outside the mask, inside the child";
}

TEST_F(EventSystemTest, PointerUpGoesToThePressedObject) {
    GameObject* left = Panel("Left", nullptr, {-200, 0}, {200, 200});
    GameObject* right = Panel("Right", nullptr, {200, 0}, {200, 200});
    auto* l = left->AddComponent<PointerRecorder>();
    auto* r = right->AddComponent<PointerRecorder>();
    Down(Centre(left));
    // The press is remembered, and that is what directs the coming release back to Left.
    EXPECT_EQ(EventSystem::current().pressedObject(), left);
    // Right is under the pointer at this moment, yet it gets nothing, as it was never pressed. A
    // click needs press and release on the same object.
    Up(Centre(right));
    EXPECT_EQ(l->log, (std::vector<std::string>{"down", "up"})) << "released elsewhere: up, but no click";
    EXPECT_TRUE(r->log.empty());
    Tap(right);
    EXPECT_EQ(r->log, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstParentWithAHandler) {
    GameObject* button = Panel("Button", nullptr, {0, 0}, {300, 100});
    auto* recorder = button->AddComponent<PointerRecorder>();
    Panel("Label", button, {0, 0}, {300, 100});  // a raycast target on top, without handlers
    // Label has the same size as its parent and takes the hit, so the events must climb from it to
    // Button, where the recorder sits.
    Tap(centre_);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(EventSystemTest, DownAndUpInOneFrameStillClick) {
    GameObject* button = Panel("Button", nullptr, {0, 0}, {300, 100});
    auto* recorder = button->AddComponent<PointerRecorder>();
    // Both events wait in the queue before the only Frame runs. Handling just the latest pointer
    // state would lose the press, so they have to be processed one by one and in order.
    InputState::Of(runtime_).QueuePointer({PointerEvent::Type::Down, centre_, {}});
    InputState::Of(runtime_).QueuePointer({PointerEvent::Type::Up, centre_, {}});
    Frame();
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndTheFrameGoesOn) {
    GameObject* object = Panel("Button", nullptr, {0, 0}, {300, 100});
    auto* button = object->AddComponent<Button>();
    button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    // The log may already hold errors, so the test compares the growth and not the total.
    const int before = runtime_.log().count(LogLevel::Error);
    // Returning from this call already shows that the listener's exception did not escape; the
    // count then shows that it was logged exactly once.
    Tap(object);
    EXPECT_EQ(runtime_.log().count(LogLevel::Error), before + 1);
}

}  // namespace
