/*
 * Shows, stacks, replaces and hides probe dialogs through a DialogManager, then checks the current
 * dialog, the list of shown ones, which objects are active and how far they have scaled. The
 * fixture writes small JSON templates and registers the types they name, so a show runs the whole
 * way from asset to animated object. The sequence cases replay a list of steps and compare the end
 * state, while the single tests stop the clock partway through an animation. The floating message
 * tests reuse the runtime but drive their component directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ads/ad_mgr.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_types.h"
#include "support/runtime_fixture.h"
#include "ui/framework/dialog_manager.h"
#include "ui/framework/framework_types.h"

using namespace engine;

namespace {

struct NumberParam : DialogParam {
    explicit NumberParam(int v) : value(v) {}
    int value;
};

// Records what the manager asks of a dialog.
class ProbeDialog : public BaseDialog {
    REFLECT_DERIVED(ProbeDialog, BaseDialog)
  public:
    std::vector<int> setups;  // the parameter's value, -1 for none
    int showCompletes = 0;
    int hideCompletes = 0;

    void OnSetup(DialogParam* param) override {
        // The cast gives null for a null parameter and for one of another type, so both are
        // recorded as -1.
        auto* number = dynamic_cast<NumberParam*>(param);
        setups.push_back(number ? number->value : -1);
    }
    void OnShowComplete() override { ++showCompletes; }
    void OnHideComplete() override { ++hideCompletes; }
};

constexpr DialogIndex kPause = DialogIndex::DialogPause;
constexpr DialogIndex kExit = DialogIndex::DialogExit;
constexpr DialogIndex kEnd = DialogIndex::DialogEnd;

class DialogTest : public test_support::RuntimeTest {
  protected:
    DialogTest() {
        // The templates name their components by type, so the types must be registered before the
        // first show loads one.
        RegisterUiTypes(TypeRegistry::Instance());
        RegisterFrameworkTypes();
        TypeRegistry::Instance().AddComponent<ProbeDialog>();
        // DialogRate gets no template here, and the missing-template test depends on that.
        for (DialogIndex index : {kPause, kExit, kEnd}) WriteTemplate(index, false);
        WriteTemplate(DialogIndex::DialogRevive, true);

        GameObject* canvas = CreateUiObject("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        anchor_ = CreateUiObject("Dialogs", canvas->transform());
        manager_ = canvas->AddComponent<DialogManager>();
        manager_->anchorView = anchor_->transform();
    }

    // The dialog's name serves as asset path, object name and index at once, which is what lets
    // Dialog() find the instance later. The animation sits on the same object as the probe, so the
    // scale it changes is that of the dialog itself.
    void WriteTemplate(DialogIndex index, bool interstitial) {
        const std::string name = DialogIndexName(index);
        WriteAsset("Dialog/" + name + ".json", R"({"name": ")" + name +
                                                   R"(", "components": [{"type": "RectTransform"},
                      {"type": "BaseDialogAnimation", "isShowInterWhenShow": )" +
                                                   (interstitial ? "true" : "false") + R"(},
                      {"type": "ProbeDialog", "index": ")" +
                                                   name + R"(", "baseDialogAnimation": {"ref": ""}}]})");
    }

    // Null until the dialog has been shown for the first time. Afterwards the instance is found
    // even when it is hidden, because hiding switches the object off and leaves it under the
    // anchor.
    ProbeDialog* Dialog(DialogIndex index) const {
        Transform* t = anchor_->transform()->Find(DialogIndexName(index) + "(Clone)");
        return t ? t->gameObject()->GetComponent<ProbeDialog>() : nullptr;
    }
    // Dereferences the dialog without a check, so it may be used only after a show has created it.
    // Active() accepts one that was never shown.
    float Scale(DialogIndex index) const { return Dialog(index)->transform()->localScale.x; }
    bool Active(DialogIndex index) const {
        return Dialog(index) && Dialog(index)->gameObject()->activeSelf();
    }
    // The order is that of the stack, lowest dialog first: Pause with Exit stacked on it gives
    // DialogPause, DialogExit.
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (BaseDialog* d : manager_->shownDialogs()) names.push_back(DialogIndexName(d->index));
        return names;
    }

    GameObject* anchor_ = nullptr;
    DialogManager* manager_ = nullptr;
};

TEST_F(DialogTest, FirstShowLoadsTheTemplateAndPopsInAFrameLaterOnRealTime) {
    // Keeps the data of every call, so one comparison shows both that the callback ran once and
    // that it was handed null.
    std::vector<const void*> calls;
    Time::SetTimeScale(0);  // the pop-in runs on real time
    manager_->ShowDialog(kExit, nullptr, [&](const void* data) { calls.push_back(data); });

    ProbeDialog* exit = Dialog(kExit);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->transform()->parent(), anchor_->transform());
    EXPECT_EQ(exit->transform()->GetSiblingIndex(), anchor_->transform()->childCount() - 1);
    EXPECT_TRUE(exit->gameObject()->activeSelf());
    EXPECT_EQ(Scale(kExit), 0.0f);
    // Setup has already run when ShowDialog returns, before anything is visible at scale 0.
    EXPECT_EQ(exit->setups, (std::vector<int>{-1}));
    EXPECT_EQ(manager_->GetNameCurrentDialog(), "DialogExit(Clone)");

    EXPECT_FALSE(runtime().tweens().IsTweening(exit->transform())) << "the pop-in starts one frame later";
    // After 13 frames the pop-in is still running and after 16 it has ended, the frame of waiting
    // included. A change to its duration or to the wait moves these two counts.
    Frames(13);
    EXPECT_GT(Scale(kExit), 0.0f);
    EXPECT_LT(Scale(kExit), 1.0f);
    EXPECT_TRUE(calls.empty());
    Frames(3);
    EXPECT_EQ(Scale(kExit), 1.0f);
    EXPECT_EQ(calls, (std::vector<const void*>{nullptr}));
    EXPECT_EQ(exit->showCompletes, 1);
}

TEST_F(DialogTest, StackedDialogPopsInWithoutTheFrameWait) {
    // The tween exists as soon as the call returns, unlike with ShowDialog, which leaves the
    // transform alone until the next frame.
    manager_->ShowDialogBack(kPause);
    EXPECT_TRUE(runtime().tweens().IsTweening(Dialog(kPause)->transform()));
}

// A sequence of requests and the state it must leave.
struct Step {
    enum Kind { Show, Back, Hide, HideAll, Wait } kind;
    // Read by Show, Back and Hide only. Wait steps name kPause merely to reach the seconds that
    // follow it.
    DialogIndex index = kPause;
    double seconds = 0;
};
// The steps to run and the state expected after the last one. The current dialog is given by its
// object name, with "(Clone)", while the listed and active ones go by index name.
struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    std::string current;
    std::vector<std::string> listed;
    std::set<std::string> active;
    // GoogleTest finds this by argument lookup and prints the case's name instead of the bytes of
    // the struct.
    friend void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }
};

class DialogSequenceTest : public DialogTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(DialogSequenceTest, LeavesTheExpectedDialogsShown) {
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
            case Step::Show:
                manager_->ShowDialog(step.index);
                break;
            case Step::Back:
                manager_->ShowDialogBack(step.index);
                break;
            case Step::Hide:
                manager_->HideDialog(step.index);
                break;
            case Step::HideAll:
                manager_->HideAllDialog();
                break;
            case Step::Wait:
                Advance(step.seconds);
                break;
        }
    }
    EXPECT_EQ(manager_->GetNameCurrentDialog(), GetParam().current);
    EXPECT_EQ(Listed(), GetParam().listed);
    // A set, because only membership matters here; the stacking order has been compared through
    // Listed().
    std::set<std::string> active;
    for (DialogIndex index : {kPause, kExit, kEnd}) {
        if (Active(index)) active.insert(DialogIndexName(index));
    }
    EXPECT_EQ(active, GetParam().active);
    for (DialogIndex index : {kPause, kExit, kEnd}) {
        // Without a wait at the end a pop-in could still be under way, so full scale is expected
        // only of sequences that finish with one.
        if (Active(index) && GetParam().steps.back().kind == Step::Wait) {
            EXPECT_EQ(Scale(index), 1.0f) << DialogIndexName(index);
        }
    }
}

// Longer than a single pop-in or shrink: the tests below see each of them finished within 0.3 s.
const Step kSettle{Step::Wait, kPause, 0.5};

// Two cases wait just 0.1 s, which lands inside a shrink, and then show the same dialog again: the
// end of the old hide must not switch off the dialog that is back up. CloseAllIsImmediate has no
// wait after HideAll, so it fails if closing takes even one frame. ThreeReplacementsLeaveTheLast
// replaces dialogs before any of them has popped in.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DialogSequenceTest,
    ::testing::Values(SequenceCase{"ReplaceShrinksTheOldOne",
                                   {{Step::Show, kPause}, kSettle, {Step::Show, kExit}, kSettle},
                                   "DialogExit(Clone)",
                                   {"DialogExit"},
                                   {"DialogExit"}},
                      SequenceCase{"StackKeepsTheOneBelow",
                                   {{Step::Show, kPause}, kSettle, {Step::Back, kExit}, kSettle},
                                   "DialogExit(Clone)",
                                   {"DialogPause", "DialogExit"},
                                   {"DialogPause", "DialogExit"}},
                      SequenceCase{
                          "ClosingTheTopLeavesNoCurrent",
                          {{Step::Show, kPause}, {Step::Back, kExit}, kSettle, {Step::Hide, kExit}, kSettle},
                          "",
                          {"DialogPause"},
                          {"DialogPause"}},
                      SequenceCase{"CloseAllIsImmediate",
                                   {{Step::Show, kPause}, {Step::Back, kExit}, kSettle, {Step::HideAll}},
                                   "",
                                   {},
                                   {}},
                      SequenceCase{"ShownAgainWhileShrinkingStaysUp",
                                   {{Step::Show, kPause},
                                    kSettle,
                                    {Step::Hide, kPause},
                                    {Step::Wait, kPause, 0.1},
                                    {Step::Show, kPause},
                                    kSettle},
                                   "DialogPause(Clone)",
                                   {"DialogPause"},
                                   {"DialogPause"}},
                      SequenceCase{"ReplacedBackBeforeItsShrinkEnds",
                                   {{Step::Show, kPause},
                                    kSettle,
                                    {Step::Show, kExit},
                                    {Step::Wait, kPause, 0.1},
                                    {Step::Show, kPause},
                                    kSettle},
                                   "DialogPause(Clone)",
                                   {"DialogPause"},
                                   {"DialogPause"}},
                      SequenceCase{"ThreeReplacementsLeaveTheLast",
                                   {{Step::Show, kPause}, {Step::Show, kExit}, {Step::Show, kEnd}, kSettle},
                                   "DialogEnd(Clone)",
                                   {"DialogEnd"},
                                   {"DialogEnd"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, ReplacedDialogStaysVisibleUntilItsShrinkEnds) {
    manager_->ShowDialog(kPause);
    Advance(0.5);
    manager_->ShowDialog(kExit);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"DialogExit"})) << "the old one leaves the list at once";
    // At 0.15 s the shrink is under way and at 0.35 s it is over, so the object outlives its place
    // in the list by that long.
    Advance(0.15);
    EXPECT_TRUE(Active(kPause));
    EXPECT_LT(Scale(kPause), 1.0f);
    Advance(0.2);
    EXPECT_FALSE(Active(kPause));
    EXPECT_EQ(Dialog(kPause)->hideCompletes, 1);
}

// A dialog that is already current is first hidden and then shown again, so the second setup and
// callback wait for the shrink.
TEST_F(DialogTest, ShowingTheCurrentDialogAgainReplaysItWithTheNewParameter) {
    manager_->ShowDialog(kPause, std::make_shared<NumberParam>(1));
    Advance(0.5);
    int called = 0;
    // The parameter is the manager's to keep: nothing else holds it while the hide runs.
    manager_->ShowDialog(kPause, std::make_shared<NumberParam>(2), [&](const void*) { ++called; });
    EXPECT_EQ(Dialog(kPause)->setups, (std::vector<int>{1})) << "set up again only after the hide";
    Advance(0.1);
    EXPECT_LT(Scale(kPause), 1.0f);
    EXPECT_TRUE(Active(kPause));
    // The 0.7 s since the second show must hold a shrink and a pop-in one after the other, hence
    // the longer wait.
    Advance(0.6);
    // Both values are in one probe's record, so the replay reuses the instance and does not load a
    // new one.
    EXPECT_EQ(Dialog(kPause)->setups, (std::vector<int>{1, 2}));
    EXPECT_EQ(Scale(kPause), 1.0f);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"DialogPause"}));
}

// HideAllDialog switches the objects off at once, but OnHideComplete still comes after the usual
// delay. Work done in that hook must therefore cope with an object that is already inactive.
TEST_F(DialogTest, HideAllStillCompletesEachHideLater) {
    manager_->ShowDialog(kPause);
    manager_->ShowDialogBack(kExit);
    Advance(0.5);
    manager_->HideAllDialog();
    EXPECT_EQ(Dialog(kPause)->hideCompletes, 0);
    Advance(0.3);
    EXPECT_EQ(Dialog(kPause)->hideCompletes, 1);
    EXPECT_EQ(Dialog(kExit)->hideCompletes, 1);
}

TEST_F(DialogTest, HideRunsItsCallbackAfterTheShrink) {
    manager_->ShowDialog(kPause);
    Advance(0.5);
    int called = 0;
    manager_->HideDialog(kPause, [&] { ++called; });
    // The current dialog is cleared when the hide is requested, while the callback waits for the
    // shrink to end.
    EXPECT_EQ(manager_->GetNameCurrentDialog(), "");
    Advance(0.1);
    EXPECT_EQ(called, 0);
    Advance(0.2);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(Active(kPause));
}

// The template asks for an interstitial before the pop-in. With none to show, the dialog must not
// wait for an ad to close: it has full scale after 0.3 s.
TEST_F(DialogTest, InterstitialFlagWithoutAnAdPopsInAtOnce) {
    GameObject::Create("Ads")->AddComponent<AdMgr>();  // not started: no ad can be shown
    manager_->ShowDialog(DialogIndex::DialogRevive);
    Advance(0.3);
    EXPECT_EQ(Scale(DialogIndex::DialogRevive), 1.0f);
}

TEST_F(DialogTest, MissingTemplateIsNamedAndChangesNothing) {
    manager_->ShowDialog(kPause);
    // The load has to fail before the manager touches the dialog that is up, otherwise Pause would
    // be gone with nothing in its place.
    manager_->ShowDialog(DialogIndex::DialogRate);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("Dialog/DialogRate"), std::string::npos) << errors_[0];
    EXPECT_EQ(manager_->GetNameCurrentDialog(), "DialogPause(Clone)");
}

TEST_F(DialogTest, HidingADialogNeverShownIsAnError) {
    manager_->HideDialog(kExit);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("DialogExit"), std::string::npos) << errors_[0];
}

// ---- floating message --------------------------------------------------------------------------

class FloatingTextTest : public DialogTest {
  protected:
    // Wires the component by hand in place of a template. The object is switched off last, so
    // every test starts from the hidden state that OnSetup has to end.
    FloatingTextTest() {
        GameObject* root = CreateUiObject("Floating", nullptr);
        group_ = root->AddComponent<CanvasGroup>();
        GameObject* label = CreateUiObject("Label", root->transform());
        floating_ = root->AddComponent<DialogFloatingText>();
        floating_->_defaultAnchor = {0, -400};
        floating_->_finishAnchor = {0, -200};
        // One second, so the times the tests advance by can be read as fractions of the animation.
        floating_->_timeAnim = 1.0f;
        floating_->_canvasGroup = group_;
        floating_->_txt_MessageShow = label->AddComponent<Text>();
        floating_->_rectTxt = RectOf(label);
        root->SetActive(false);
    }
    float Y() const { return floating_->_rectTxt->anchoredPosition.y; }
    bool Shown() const { return floating_->gameObject()->activeSelf(); }

    CanvasGroup* group_ = nullptr;
    DialogFloatingText* floating_ = nullptr;
};

TEST_F(FloatingTextTest, DriftsAndFadesThenResets) {
    floating_->OnSetup("Saved");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(floating_->_txt_MessageShow->text, "Saved");
    EXPECT_EQ(group_->alpha, 1.0f);
    EXPECT_EQ(Y(), -400.0f);
    Advance(0.5);
    EXPECT_GT(Y(), -400.0f);
    EXPECT_LT(Y(), -200.0f);
    EXPECT_GT(group_->alpha, 0.0f);
    EXPECT_LT(group_->alpha, 1.0f);
    // 1.05 s in total, just past the end of the one-second drift.
    Advance(0.55);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Y(), -400.0f) << "back at the start for the next message";
    EXPECT_EQ(group_->alpha, 1.0f) << "opacity restored when the object goes off";
}

// The first message would end at 1.0 s and the second, started at 0.6 s, ends at 1.6 s. The checks
// fall at 1.2 s, where a leftover end of the first would have hidden it, and at 1.65 s.
TEST_F(FloatingTextTest, SecondMessageRestartsAndOnlyItsEndHides) {
    floating_->OnSetup("One");
    Advance(0.6);
    floating_->OnSetup("Two");
    EXPECT_EQ(Y(), -400.0f);
    EXPECT_EQ(group_->alpha, 1.0f);
    EXPECT_EQ(floating_->_txt_MessageShow->text, "Two");
    Advance(0.6);  // past the first message's end
    EXPECT_TRUE(Shown());
    Advance(0.45);
    EXPECT_FALSE(Shown());
}

TEST_F(FloatingTextTest, RunsOnGameTime) {
    floating_->OnSetup("Paused");
    // Stopping game time after the start freezes the message where it is. Dialogs differ: their
    // pop-in goes on at time scale 0.
    Time::SetTimeScale(0);
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Y(), -400.0f);
}

}  // namespace

// The shipped dialogs pop a panel in on a dimming image that covers the screen: the dimming
// fades in with the pop and out with the shrink instead of appearing and vanishing at once.
TEST_F(DialogTest, BackdropFadesWithThePanel) {
    // Here the animation is on a child, so the panel scales while the image on the root keeps
    // covering the screen and changes only its opacity.
    WriteAsset("Dialog/DialogSetting.json", R"({"name": "DialogSetting", "components": [
        {"type": "RectTransform"}, {"type": "Image", "color": [0, 0, 0, 0.6]},
        {"type": "ProbeDialog", "index": "DialogSetting", "baseDialogAnimation": {"ref": "Panel"}}],
      "children": [{"name": "Panel", "components": [{"type": "RectTransform"},
        {"type": "BaseDialogAnimation", "isShowInterWhenShow": false}]}]})");
    const DialogIndex setting = DialogIndex::DialogSetting;
    manager_->ShowDialogBack(setting);
    Image* backdrop = Dialog(setting)->gameObject()->GetComponent<Image>();
    ASSERT_NE(backdrop, nullptr);
    // The authored 0.6 is replaced by 0 within the show call, so no frame is drawn with the full
    // dimming behind an unopened panel.
    EXPECT_EQ(backdrop->color.a, 0.0f);
    Advance(0.1);
    EXPECT_GT(backdrop->color.a, 0.0f);
    EXPECT_LT(backdrop->color.a, 0.6f);
    Advance(0.3);
    EXPECT_FLOAT_EQ(backdrop->color.a, 0.6f);

    manager_->HideDialog(setting);
    Advance(0.1);
    EXPECT_LT(backdrop->color.a, 0.6f);
    Advance(0.3);
    EXPECT_EQ(backdrop->color.a, 0.0f);

    // The finished hide has left the image at opacity 0, so the target cannot be read from its
    // present colour. The authored 0.6 has to be remembered from the first show.
    manager_->ShowDialogBack(setting);
    Advance(0.4);
    EXPECT_FLOAT_EQ(backdrop->color.a, 0.6f) << "shown again, it dims to its authored level, not to 0";
}
