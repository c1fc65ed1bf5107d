/*
 * Loads the shipped dialog templates into a real runtime and works them as a user would, by
 * tapping their buttons and switches. Each test shows a dialog through the manager, lets its
 * pop-in finish, taps at positions taken from the laid-out rectangles and then checks the stored
 * settings, the quit state or the layout. Data and preferences live in a temporary folder. Log
 * messages above Info are collected in problems_, which several tests require to be empty at the
 * end, so a template that loads with warnings fails too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/data_api_controller.h"
#include "data/game_setting_mgr.h"
#include "engine/assets/engine_types.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/assets/type_registry.h"
#include "engine/core/runtime.h"
#include "engine/host/input.h"
#include "engine/host/prefs_store.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "support/temp_dir.h"
#include "ui/framework/dialog_manager.h"
#include "ui/framework/framework_types.h"
#include "ui/screens/board_voices.h"
#include "ui/screens/dialog_sound_output.h"
#include "ui/screens/hotkey_mgr.h"
#include "ui/screens/sound_output.h"
#include "ui/screens/voice_types.h"

using namespace engine;

namespace {

// Notes the quit hook, as the data API's store on quit would run.
class QuitProbe : public Behaviour {
    REFLECT_DERIVED(QuitProbe, Behaviour)
  public:
    int quits = 0;
    void OnApplicationQuit() override { ++quits; }
};

// The dialog templates as shipped, shown by the manager over a 540 x 960 screen.
class ShippedDialogTest : public ::testing::Test {
  protected:
    ShippedDialogTest() {
        // Types and loaders have to be in place before the first template is loaded, since the
        // templates refer to components by name.
        RegisterEngineTypes();
        RegisterUiTypes(TypeRegistry::Instance());
        RegisterFrameworkTypes();
        RegisterVoiceTypes();
        runtime_ = std::make_unique<Runtime>(
            Runtime::Options{.assetsRoot = HONKAROO_SOURCE_ASSETS, .seed = 1, .echoLog = false});
        runtime_->SetDataFolder(folder_);
        RegisterEngineLoaders(runtime_->resources());
        RegisterSpriteLoader(runtime_->resources());
        runtime_->SetPrefs(std::make_unique<PrefsStore>(folder_ / "prefs.json", [](const std::string&) {}));
        runtime_->log().AddListener([this](LogLevel level, const std::string& message) {
            if (level != LogLevel::Info) problems_.push_back(message);
        });
        // With this size the canvas scaler gives half a pixel per canvas unit, a ratio the layout
        // test counts on.
        runtime_->screen().width = 540;
        runtime_->screen().height = 960;
        runtime_->screen().safeArea = {0, 0, 540, 960};

        // Created ahead of the dialogs because the settings test goes through its Instance().
        GameObject::Create("Data")->AddComponent<DataAPIController>()->OnInit();
        quit_ = GameObject::Create("Quit")->AddComponent<QuitProbe>();
        GameObject* canvas = CreateUiObject("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        GameObject* anchor = CreateUiObject("Dialogs", canvas->transform());
        // The anchor fills the canvas so that a dialog stretched to its parent covers the whole
        // screen.
        RectOf(anchor)->StretchToParent();
        manager_ = canvas->AddComponent<DialogManager>();
        manager_->anchorView = anchor->transform();
    }
    // The log listener writes to problems_, which is declared after runtime_ and would be
    // destroyed before it. Ending the runtime here keeps that list alive for anything logged
    // during shutdown.
    ~ShippedDialogTest() override { runtime_.reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime_->Frame(1.0 / 60);
    }
    // Runs 30 frames, half a second, so the pop-in is over and buttons are at their final size
    // before a test taps them. The result is null when nothing could be shown.
    BaseDialog* Show(DialogIndex index) {
        manager_->ShowDialog(index);
        Frames(30);
        return manager_->current();
    }
    // Null when the path does not exist. The path starts below the dialog's root, as in
    // "Panel/Close".
    GameObject* Child(BaseDialog* dialog, const std::string& path) {
        Transform* t = dialog->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // A tap at the centre of the object, through the event system like a user's.
    void Tap(GameObject* object) {
        // Rectangles are read between frames, so the layout is brought up to date first; otherwise
        // a tap could aim at where the object used to be.
        UiSystem::Of(*runtime_).UpdateLayout();
        const Rect r = RectOf(object)->screenRect();
        const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
        InputState::Of(*runtime_).QueuePointer({PointerEvent::Type::Down, centre, {}});
        // Down and up are handled in separate frames, so a tap takes two frames and its effect can
        // be checked on return.
        Frames(1);
        InputState::Of(*runtime_).QueuePointer({PointerEvent::Type::Up, centre, {}});
        Frames(1);
    }

    test_support::TempDir folder_{"honkaroo-dialogs"};  // declared first: it outlives the runtime
    std::unique_ptr<Runtime> runtime_;
    std::vector<std::string> problems_;
    QuitProbe* quit_ = nullptr;
    DialogManager* manager_ = nullptr;
};

class EveryDialogTest : public ShippedDialogTest, public ::testing::WithParamInterface<DialogIndex> {};

TEST_P(EveryDialogTest, LoadsPopsInAndClosesFromItsOwnButton) {
    BaseDialog* dialog = Show(GetParam());
    // This can fail with nothing logged, so the list is checked before its first entry is read.
    // The later checks that problems_ is empty need no such guard: GoogleTest evaluates the
    // message only on failure, when there is an entry.
    ASSERT_NE(dialog, nullptr) << (problems_.empty() ? "" : problems_[0]);
    EXPECT_EQ(dialog->index, GetParam()) << "the template names its own index";
    ASSERT_TRUE(dialog->baseDialogAnimation);
    EXPECT_EQ(dialog->baseDialogAnimation->transform()->localScale, Vector3::One());

    // The last button of every template closes it (DialogExit's is "Yes": checked below).
    std::vector<Button*> buttons;
    // Looks at direct children of the panel only, so controls nested inside a row, such as a
    // switch's box, are not counted.
    for (Transform* t : dialog->baseDialogAnimation->transform()->children()) {
        if (auto* b = t->gameObject()->GetComponent<Button>()) buttons.push_back(b);
    }
    ASSERT_FALSE(buttons.empty());
    // The last button of DialogExit would quit the runtime instead of closing the dialog.
    if (GetParam() != DialogIndex::DialogExit) {
        Tap(buttons.back()->gameObject());
        Frames(30);
        EXPECT_FALSE(dialog->gameObject()->activeSelf());
        EXPECT_EQ(manager_->GetNameCurrentDialog(), "");
    }
    EXPECT_TRUE(problems_.empty()) << problems_[0];
}

// DialogSoundOutput is not in this list; it needs the voice components around it and has a test of
// its own below.
INSTANTIATE_TEST_SUITE_P(Shipped, EveryDialogTest,
                         ::testing::Values(DialogIndex::DialogDifficulty, DialogIndex::DialogPause,
                                           DialogIndex::DialogSetting, DialogIndex::DialogEnd,
                                           DialogIndex::DialogRate, DialogIndex::DialogRevive,
                                           DialogIndex::DialogExit),
                         [](const auto& info) { return DialogIndexName(info.param); });

TEST_F(ShippedDialogTest, ExitNoClosesTheQuestion) {
    BaseDialog* exit = Show(DialogIndex::DialogExit);
    ASSERT_NE(exit, nullptr);
    Tap(Child(exit, "Panel/No"));
    Frames(30);
    EXPECT_FALSE(exit->gameObject()->activeSelf());
    EXPECT_FALSE(runtime_->quitting());
    EXPECT_EQ(quit_->quits, 0);
}

TEST_F(ShippedDialogTest, ExitYesQuitsAsAUserWould) {
    BaseDialog* exit = Show(DialogIndex::DialogExit);
    ASSERT_NE(exit, nullptr);
    // No frames are added after the tap: the quit request and its hooks must both have run within
    // the tap's own two frames.
    Tap(Child(exit, "Panel/Yes"));
    EXPECT_TRUE(runtime_->quitting());
    EXPECT_EQ(quit_->quits, 1) << "quit hooks ran once";
}

TEST_F(ShippedDialogTest, ExitScrimTakesTapsMeantForTheViewBelow) {
    BaseDialog* exit = Show(DialogIndex::DialogExit);
    ASSERT_NE(exit, nullptr);
    // A point near the corner of the screen, away from the panel. The root of the dialog has to be
    // the first hit there, or the tap would reach the view below.
    const auto hits = EventSystem::current().RaycastAll({20, 20});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject, exit->gameObject());
}

// Each switch shows what is stored and a tap stores the opposite; reminders start off, away from
// a new document's default and the template's own state.
TEST_F(ShippedDialogTest, SettingsShowAndChangeTheStoredSwitches) {
    DataAPIController* data = DataAPIController::Instance();
    struct Switch {
        const char* row;
        bool stored;
        std::function<void(bool)> store;
        std::function<bool()> read;
    };
    // The starting values are mixed, true, false and false, so a switch that ignores the store or
    // is wired to another row's value is more likely to show.
    const std::vector<Switch> switches = {
        {"Sound", true, [](bool on) { GameSettingMgr::_Sound(on); }, [] { return GameSettingMgr::_Sound(); }},
        {"Vibration", false, [](bool on) { GameSettingMgr::_Vibrate(on); },
         [] { return GameSettingMgr::_Vibrate(); }},
        {"Reminder", false, [data](bool on) { data->NotiDefault(on); },
         [data] { return data->NotiDefault(); }},
    };
    // Stored before the dialog is shown, because the switches take their state from the store when
    // it opens.
    for (const Switch& s : switches) s.store(s.stored);
    BaseDialog* settings = Show(DialogIndex::DialogSetting);
    ASSERT_NE(settings, nullptr);
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.row);
        auto* toggle = Child(settings, std::string("Panel/") + s.row + "/Box")->GetComponent<Toggle>();
        EXPECT_EQ(toggle->isOn, s.stored);
        Tap(toggle->gameObject());
        // Read back through the getter, not the toggle, which proves that the tap reached the
        // store.
        EXPECT_EQ(s.read(), !s.stored);
    }
}

// Without a sound server the microphone switch cannot be used and says why; the overlap switch
// and the output choice are stored under their own keys.
TEST_F(ShippedDialogTest, SoundOutputWithoutASoundServer) {
    const char* before = std::getenv("PULSE_SERVER");
    // Copied before setenv, which may invalidate the pointer getenv returned. After that the
    // pointer is only compared with null, to tell an unset variable from an empty one.
    const std::string saved = before ? before : "";
    setenv("PULSE_SERVER", "unix:/nonexistent/honkaroo-dialog-test", 1);
    GameObject* voice = GameObject::Create("Voice");
    voice->AddComponent<SoundOutput>();
    voice->AddComponent<HotkeyMgr>();
    voice->AddComponent<BoardVoices>();
    // Gives the new components a frame to start before the dialog looks for them.
    Frames(1);
    BaseDialog* dialog = Show(DialogIndex::DialogSoundOutput);
    // Restored before the first ASSERT, which returns from the test when it fails and would leave
    // the changed variable to the tests that follow in this process.
    if (before) {
        setenv("PULSE_SERVER", saved.c_str(), 1);
    } else {
        unsetenv("PULSE_SERVER");
    }
    ASSERT_NE(dialog, nullptr);
    auto* microphone = Child(dialog, "Panel/Microphone/Box")->GetComponent<Toggle>();
    EXPECT_FALSE(microphone->interactable);
    EXPECT_FALSE(microphone->isOn);
    const std::string note = Child(dialog, "Panel/MicrophoneNote")->GetComponent<Text>()->text;
    // Searching backwards from position 0 can only match at the start, so this is a test for the
    // prefix; the rest of the note may vary.
    EXPECT_EQ(note.rfind("Unavailable: no sound server", 0), 0u) << note;
    Tap(microphone->gameObject());
    EXPECT_FALSE(microphone->isOn) << "a disabled switch does not move";
    EXPECT_FALSE(runtime_->prefs().HasKey("VirtualMicrophone"));

    auto* overlap = Child(dialog, "Panel/Overlap/Box")->GetComponent<Toggle>();
    Tap(overlap->gameObject());
    EXPECT_TRUE(overlap->isOn);
    EXPECT_EQ(runtime_->prefs().GetInt("SoundsOverlap"), 1);
    // The switch takes effect on the running voices too, not just in the stored preference.
    EXPECT_TRUE(BoardVoices::Instance()->overlap);

    auto* output = Child(dialog, "Panel/Output")->GetComponent<Dropdown>();
    ASSERT_FALSE(output->options.empty());
    EXPECT_EQ(output->options[0].text.rfind("Default", 0), 0u);
    auto* sounds = dynamic_cast<DialogSoundOutput*>(dialog);
    ASSERT_NE(sounds, nullptr);
    sounds->OnChooseOutput(0);
    // The fallback "unset" comes back only if the key is absent, so choosing the current output
    // again must write nothing.
    EXPECT_EQ(runtime_->prefs().GetString("SoundOutput", "unset"), "unset")
        << "the default was already chosen";

    Tap(Child(dialog, "Panel/Close"));
    Frames(30);
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
    EXPECT_TRUE(problems_.empty()) << problems_[0];
}

// The settings card is a list that grows: a row added before Done makes the card taller by the
// row and its spacing, pushes Done down, and nothing on the card overlaps.
TEST_F(ShippedDialogTest, SettingsTakeOneMoreRow) {
    BaseDialog* settings = Show(DialogIndex::DialogSetting);
    ASSERT_NE(settings, nullptr);
    GameObject* panel = Child(settings, "Panel");
    GameObject* done = Child(settings, "Panel/Close");
    UiSystem::Of(*runtime_).UpdateLayout();
    const Rect cardBefore = RectOf(panel)->screenRect();
    const Rect doneBefore = RectOf(done)->screenRect();

    GameObject* row = CreateUiObject("Output", panel->transform());
    RectOf(row)->sizeDelta = {760, 120};
    // Taking the sibling index of Done puts the new row just before it and moves Done to the end.
    row->transform()->SetSiblingIndex(done->transform()->GetSiblingIndex());
    UiSystem::Of(*runtime_).UpdateLayout();
    const Rect card = RectOf(panel)->screenRect();
    // The row is 120 units high and the spacing 30, so the card grows by 150 units, which is 75
    // pixels.
    EXPECT_FLOAT_EQ(card.height - cardBefore.height, (120 + 30) / 2.0f) << "half a pixel per unit";
    // The card's top may move as it grows, so its shift is added. If the card grew evenly about
    // its centre, the top would rise by 37.5 pixels and Done would sink by 37.5.
    EXPECT_FLOAT_EQ(RectOf(done)->screenRect().y - doneBefore.y, (120 + 30) / 2.0f + (card.y - cardBefore.y))
        << "Done keeps its place below the rows";

    std::vector<Rect> rows;
    for (const char* path : {"Panel/Title", "Panel/Sound", "Panel/Vibration", "Panel/LevelMySounds",
                             "Panel/Reminder", "Panel/SoundOutput", "Panel/Output", "Panel/Close"}) {
        rows.push_back(RectOf(Child(settings, path))->screenRect());
        EXPECT_GE(rows.back().y, card.y) << path;
        EXPECT_LE(rows.back().y + rows.back().height, card.y + card.height + 0.5f) << path;
    }
    // Screen y grows downwards, so each row must start at or below the end of the one before. The
    // paths above are therefore listed from top to bottom.
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i].y, rows[i - 1].y + rows[i - 1].height);
    // The switches line up in one column.
    const float boxX = RectOf(Child(settings, "Panel/Sound/Box"))->screenRect().x;
    for (const char* box : {"Panel/Vibration/Box", "Panel/LevelMySounds/Box", "Panel/Reminder/Box"})
        EXPECT_FLOAT_EQ(RectOf(Child(settings, box))->screenRect().x, boxX) << box;
}

// The message is instantiated directly, not shown through ShowDialog, and has to arrive switched
// off from its template.
TEST_F(ShippedDialogTest, FloatingTextTemplateShowsAMessage) {
    auto prefab = Resources::Load<Template>("Dialog/DialogFloatingText");
    ASSERT_TRUE(prefab);
    GameObject* object = Instantiate(*prefab, manager_->transform());
    EXPECT_FALSE(object->activeSelf()) << "off until a message comes";
    auto* floating = object->GetComponent<DialogFloatingText>();
    ASSERT_NE(floating, nullptr);
    floating->OnSetup("Added to favourites");
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(floating->_txt_MessageShow->text, "Added to favourites");
    EXPECT_TRUE(EventSystem::current().RaycastAll({270, 700}).empty()) << "the message never blocks a tap";
    // The duration is turned into frames of 1/60 s and cut to a whole number, so two more are
    // added to be past the end: 1 s gives 62 frames.
    Frames(static_cast<int>(floating->_timeAnim * 60) + 2);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_TRUE(problems_.empty()) << problems_[0];
}

}  // namespace
