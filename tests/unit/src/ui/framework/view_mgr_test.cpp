/*
 * Checks how ViewMgr creates, switches, fades and hides views. The fixture writes three view
 * templates to disk and points the manager at an anchor object; views are then found under that
 * anchor by their clone names. Probe views and completion callbacks write into one shared log, so
 * a test can compare the exact order of set-up, hide, completion and show. The fade-out takes 0.15
 * s and the fade-in 0.25 s, and the tests step time to points between and after these.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "support/runtime_fixture.h"
#include "ui/framework/view_mgr.h"

using namespace engine;

namespace {

struct NameParam : ParamView {
    explicit NameParam(std::string n) : name(std::move(n)) {}
    std::string name;
};

// A view that writes what the manager asks of it into a shared log, with the activation it
// had at that moment ("StartView setup inactive x").
class ProbeView : public BaseView {
    REFLECT_DERIVED(ProbeView, BaseView)
  public:
    // Static because the manager creates the views from templates, which leaves the test no chance
    // to hand each one its log.
    static inline std::vector<std::string>* log = nullptr;
    void On_Setup(ParamView* param) override {
        // Gives null both for a missing parameter and for one of another type; either is logged as
        // "-".
        auto* named = dynamic_cast<NameParam*>(param);
        Write(std::string("setup ") + (gameObject()->activeSelf() ? "active " : "inactive ") +
              (named ? named->name : "-"));
    }
    void On_Show(const void* data) override { Write(std::string("show") + (data ? " data" : "")); }
    void On_Hide() override { Write("hide"); }

  private:
    void Write(const std::string& what) {
        if (log) log->push_back(gameObject()->name() + " " + what);
    }
};

class ViewMgrTest : public test_support::RuntimeTest {
  protected:
    ViewMgrTest() {
        // The templates below name these component types, so they are registered before any view
        // can be created.
        auto& registry = TypeRegistry::Instance();
        registry.AddComponent<BaseViewAnimation>();
        registry.AddComponent<ViewStartAnimation>();
        registry.AddComponent<EmptyView>();
        registry.AddComponent<ProbeView>();
        // Each template's canvas group starts at its own authored opacity.
        WriteView("EmptyView", "EmptyView", "BaseViewAnimation", 0.4f);
        WriteView("StartView", "ProbeView", "ViewStartAnimation", 0.0f);
        WriteView("PlayView", "ProbeView", "BaseViewAnimation", 0.0f);
        ProbeView::log = &log;

        anchor = GameObject::Create("Views");
        views = GameObject::Create("ViewMgr")->AddComponent<ViewMgr>();
        // The anchor has to be set before the first view is made, since views are placed under it.
        views->anchorView = anchor->transform();
    }
    // Runs before the log member is destroyed, so a view torn down later cannot write to it.
    ~ViewMgrTest() override { ProbeView::log = nullptr; }

    // The name serves as both file name and object name, which is why an instance is called name +
    // "(Clone)". The alpha goes in as decimal text, for example 0.400000.
    void WriteView(const std::string& name, const std::string& view, const std::string& animation,
                   float alpha) {
        WriteAsset("View/" + name + ".json", R"({"name": ")" + name + R"(", "components": [
            {"type": "CanvasGroup", "alpha": )" + std::to_string(alpha) +
                                                 R"(},
            {"type": ")" + animation + R"(", "canvasGroup": {"ref": ""}},
            {"type": ")" + view + R"(", "baseViewAnimation": {"ref": ""}}]})");
    }

    // The instance of a view, found under the anchor by its clone name (null before it exists).
    GameObject* Instance(const std::string& name) {
        Transform* t = anchor->transform()->Find(name + "(Clone)");
        return t ? t->gameObject() : nullptr;
    }
    // Alpha() and Active() use the instance without a null check, so call them only for a view
    // that has been created.
    float Alpha(const std::string& name) { return Instance(name)->GetComponent<CanvasGroup>()->alpha; }
    bool Active(const std::string& name) { return Instance(name)->activeSelf(); }

    // A callback that logs when the switch completes.
    ObjectCallback Done(const std::string& what) {
        return [this, what](const void* data) { log.push_back(what + (data ? " data" : " done")); };
    }

    // StartView current and fully shown.
    void ShowStart() {
        views->OnInit();
        views->SwitchView(ViewIndex::StartView);
        Advance(0.5);
        log.clear();
    }

    std::vector<std::string> log;
    GameObject* anchor = nullptr;
    ViewMgr* views = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(ViewMgrTest, OnInitShowsTheEmptyViewFadingInFromItsAuthoredOpacity) {
    views->OnInit();
    ASSERT_NE(Instance("EmptyView"), nullptr);
    EXPECT_TRUE(views->IsView(ViewIndex::EmptyView));
    EXPECT_TRUE(Active("EmptyView"));
    EXPECT_EQ(Instance("EmptyView")->transform()->parent(), anchor->transform());
    EXPECT_FLOAT_EQ(Alpha("EmptyView"), 0.4f) << "not reset before the fade";
    Frame();
    EXPECT_GT(Alpha("EmptyView"), 0.4f);
    EXPECT_LT(Alpha("EmptyView"), 1.0f);
    // Together with the frame above this passes the 0.25 s fade-in.
    Advance(0.25);
    EXPECT_FLOAT_EQ(Alpha("EmptyView"), 1.0f);
    EXPECT_EQ(Instance("StartView"), nullptr) << "other views are made on first use";
}

TEST_F(ViewMgrTest, ASwitchSetsTheNewViewUpInactiveThenCrossFades) {
    ShowStart();
    NameParam param("air horn");
    views->SwitchView(ViewIndex::PlayView, &param, Done("switch"));
    ASSERT_NE(Instance("PlayView"), nullptr) << "created on first use";
    // Set-up happens within the SwitchView() call and before activation: the log says inactive,
    // although the view is active once the call returns.
    EXPECT_EQ(log, (Log{"PlayView(Clone) setup inactive air horn"}));
    EXPECT_TRUE(Active("PlayView"));
    EXPECT_TRUE(views->IsView(ViewIndex::PlayView));
    // Later siblings are drawn on top, so the new view fades in over the one that is leaving.
    EXPECT_EQ(anchor->transform()->GetChild(anchor->transform()->childCount() - 1)->gameObject(),
              Instance("PlayView"))
        << "a later view is placed above the earlier ones";

    Advance(0.1);
    EXPECT_TRUE(Active("StartView")) << "still fading out";
    Advance(0.1);  // 0.2 s: the fade-out (0.15 s) is over, the fade-in (0.25 s) is not
    EXPECT_FALSE(Active("StartView"));
    EXPECT_FLOAT_EQ(Alpha("StartView"), 0.0f);
    EXPECT_EQ(log, (Log{"PlayView(Clone) setup inactive air horn", "StartView(Clone) hide"}));
    // Now at 0.3 s, past the 0.25 s fade-in.
    Advance(0.1);
    EXPECT_FLOAT_EQ(Alpha("PlayView"), 1.0f);
    EXPECT_EQ(log, (Log{"PlayView(Clone) setup inactive air horn", "StartView(Clone) hide", "switch done",
                        "PlayView(Clone) show"}))
        << "the switch's callback gets nothing, then the view's own show hook runs";
}

TEST_F(ViewMgrTest, SwitchingToTheCurrentViewDoesNothingAtAll) {
    ShowStart();
    NameParam param("again");
    views->SwitchView(ViewIndex::StartView, &param, Done("switch"));
    Advance(0.5);
    EXPECT_TRUE(log.empty()) << "no set-up, no fade, no callback";
    EXPECT_FLOAT_EQ(Alpha("StartView"), 1.0f);
}

TEST_F(ViewMgrTest, SwitchingBackWithinTheFadeOutKeepsTheViewAndCancelsTheOtherSwitch) {
    ShowStart();
    views->SwitchView(ViewIndex::PlayView, nullptr, Done("to play"));
    // At 0.1 s the 0.15 s fade-out is still running, so StartView is partly transparent and has
    // not been deactivated.
    Advance(0.1);
    const float partial = Alpha("StartView");
    ASSERT_GT(partial, 0.0f);
    ASSERT_LT(partial, 1.0f);
    views->SwitchView(ViewIndex::StartView, nullptr, Done("to start"));
    Frame();
    EXPECT_GT(Alpha("StartView"), partial) << "it fades back in from where it was";
    Advance(0.5);
    EXPECT_TRUE(Active("StartView"));
    EXPECT_FLOAT_EQ(Alpha("StartView"), 1.0f);
    EXPECT_FALSE(Active("PlayView"));
    // StartView is set up again while active because it was never switched off. PlayView hides
    // before the switch completes, since its 0.15 s fade-out is shorter than the 0.25 s fade-in.
    EXPECT_EQ(log, (Log{"PlayView(Clone) setup inactive -", "StartView(Clone) setup active -",
                        "PlayView(Clone) hide", "to start done", "StartView(Clone) show"}))
        << "the cancelled fade-out never hides StartView; the killed fade-in never completes the first "
           "switch";
}

TEST_F(ViewMgrTest, ViewsAreKeptSetUpOnEveryShowingAndFadeInFromWhereTheyWereLeft) {
    ShowStart();
    GameObject* start = Instance("StartView");
    views->SwitchView(ViewIndex::PlayView, nullptr);
    Advance(0.5);
    views->SwitchView(ViewIndex::StartView, nullptr);
    EXPECT_EQ(Instance("StartView"), start) << "the same instance is reused";
    EXPECT_FLOAT_EQ(Alpha("StartView"), 0.0f) << "a second showing starts from the faded-out opacity";
    Advance(0.5);
    int setups = 0;
    // rfind with position 0 matches only at the start of the line, so this counts the lines with
    // that prefix. ShowStart() cleared the first set-up, which leaves one.
    for (const auto& line : log) setups += line.rfind("StartView(Clone) setup", 0) == 0 ? 1 : 0;
    EXPECT_EQ(setups, 1) << "set up again on this showing";
    // The empty, start and play views, one instance each; a higher count would mean that a view
    // was created twice.
    EXPECT_EQ(anchor->transform()->childCount(), 3);
}

TEST_F(ViewMgrTest, FadesRunOnUnscaledTime) {
    ShowStart();
    Time::SetTimeScale(0);
    views->SwitchView(ViewIndex::PlayView, nullptr, Done("switch"));
    // Game time stands still at a scale of zero, so the test counts frames: 20 of 1/60 s are about
    // 0.33 s, longer than the fade-in.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FALSE(Active("StartView"));
    EXPECT_FLOAT_EQ(Alpha("PlayView"), 1.0f);
    EXPECT_EQ(log.back(), "PlayView(Clone) show");
}

TEST_F(ViewMgrTest, HideCurrentViewFadesItOutAndLeavesNoViewCurrent) {
    // Callers cannot rely on this callback for clean-up, because it is dropped when there is
    // nothing to hide.
    views->HideCurrentView(Done("hide without a view"));
    Advance(0.5);
    EXPECT_TRUE(log.empty()) << "with no current view the callback never runs";

    ShowStart();
    views->HideCurrentView(Done("hidden"));
    Advance(0.1);
    EXPECT_TRUE(Active("StartView"));
    Advance(0.1);
    EXPECT_FALSE(Active("StartView"));
    EXPECT_EQ(views->currentView(), nullptr);
    EXPECT_FALSE(views->IsView(ViewIndex::StartView));
    // The view's own hide hook runs before the caller's callback; on a switch the callback comes
    // before the show hook.
    EXPECT_EQ(log, (Log{"StartView(Clone) hide", "hidden done"}));
}

// The first switch also has to work with no current view to fade out.
TEST_F(ViewMgrTest, WithoutOnInitTheTemplatesAreFoundByTheirPath) {
    views->SwitchView(ViewIndex::PlayView, nullptr);
    ASSERT_NE(Instance("PlayView"), nullptr);
    EXPECT_TRUE(views->IsView(ViewIndex::PlayView));
}

}  // namespace
