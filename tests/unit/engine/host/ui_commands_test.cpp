/*
 * Runs short command scripts through a Driver against a small UI and checks what the widgets, the
 * app code and the host end up seeing. The fixture is itself the driver's host: a script goes from
 * Run into the driver, whose commands call back into the same object to run frames, change the
 * focus or take a screenshot. Clicks, focus reports and frames are logged on the way for the tests
 * to compare. Status 0 means the script ran, 1 that a line was refused.
 */
#include <gtest/gtest.h>

#include "engine/host/driver.h"
#include "engine/host/headless_display.h"
#include "engine/host/ui_commands.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "support/temp_dir.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

// Keys seen by app code, frame by frame.
class KeyLog : public Behaviour {
    REFLECT_DERIVED(KeyLog, Behaviour)
  public:
    void Update() override {
        if (Input::GetKeyDown(Key::Escape)) ++backPresses;
    }
    int backPresses = 0;
};

class UiCommandsTest : public UiFixture, public DriverHost {
  protected:
    // The driver is handed this object before the members declared below driver_ exist, so its
    // constructor must not call back into them. The commands are added in the body, when all
    // members are there.
    UiCommandsTest() : driver_(*this) { AddUiCommands(driver_); }

    Runtime& runtime() override { return runtime_; }
    void RunFrame() override {
        ++frames;
        Frame();
    }
    double step() const override { return 1.0 / 60; }
    // Logs repeated reports too, so the commands themselves have to drop a hide that follows a
    // hide.
    void SetFocus(bool hasFocus) override {
        runtime_.screen().hasFocus = hasFocus;
        focusReports.push_back(hasFocus);
    }
    void Quit() override { runtime_.Quit(); }
    void Screenshot(const std::filesystem::path& png) override { display_->Screenshot(runtime_, png); }

    // Runs script lines; returns the driver's status.
    int Run(const std::string& script) { return driver_.RunText(script, "test"); }

    Button* MakeButton(const std::string& name, Vector2 at) {
        GameObject* object = Ui(name, nullptr, at, {300, 150});
        object->AddComponent<Image>();
        auto* button = object->AddComponent<Button>();
        // The name is captured by copy, as the listener fires after this call has returned.
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }

    Driver driver_;
    std::unique_ptr<Display> display_ = CreateHeadlessDisplay();
    std::vector<std::string> clicks;
    std::vector<bool> focusReports;
    int frames = 0;
};

// The window hidden or shown is the app going away or coming back: one focus report a change.
TEST_F(UiCommandsTest, WindowHideAndShowReportOnceAChange) {
    EXPECT_EQ(Run("window hide\nwindow hide\nwindow show\nwindow show\nwindow hide"), 0);
    EXPECT_EQ(focusReports, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Run("window minimise"), 1);
}

// Typed text reaches the widget with the keyboard focus, and only it.
class TextField : public Button, public ITextInputHandler {
    REFLECT_DERIVED(TextField, Button)
  public:
    void OnTextInput(const std::string& text) override { typed += text; }
    std::string typed;
};

TEST_F(UiCommandsTest, TypeSendsTextToTheFocusedWidget) {
    GameObject* object = Ui("Field", nullptr, {0, 0}, {300, 150});
    object->AddComponent<Image>();
    auto* field = object->AddComponent<TextField>();
    EXPECT_EQ(Run("type honk"), 0);
    EXPECT_EQ(field->typed, "") << "nothing focused yet";
    // Tab moves the focus to the only widget the test made. The text keeps its inner space.
    EXPECT_EQ(Run("key Tab down\nkey Tab up\ntype honk honk"), 0);
    EXPECT_EQ(field->typed, "honk honk");
    EXPECT_EQ(Run("type"), 1);
}

TEST_F(UiCommandsTest, KeyChordsPressModifiersFirstAndLetGoOfThemLast) {
    EXPECT_EQ(Run("key ctrl+q down"), 0);
    EXPECT_TRUE(InputState::Of(runtime_).ctrl());
    EXPECT_TRUE(InputState::Of(runtime_).GetKey(CharKey('q')));
    EXPECT_EQ(Run("key ctrl+q up"), 0);
    EXPECT_FALSE(InputState::Of(runtime_).ctrl());
    EXPECT_FALSE(InputState::Of(runtime_).GetKey(CharKey('q')));
}

TEST_F(UiCommandsTest, TapGoesThroughTheEventSystem) {
    MakeButton("Play", {0, 0});
    MakeButton("Cover", {0, 0});  // on top of Play
    // The tap aims at Play's place on the screen instead of calling its onClick, so Cover, made
    // later at the same place, gets it.
    EXPECT_EQ(Run("tap /Canvas/Play"), 0);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Cover"})) << "whatever is on top takes the tap";
    EXPECT_EQ(frames, 2) << "a frame between down and up, one after";
}

TEST_F(UiCommandsTest, PressAndReleaseSplitATap) {
    Button* play = MakeButton("Play", {0, 0});
    EXPECT_EQ(Run("press /Canvas/Play"), 0);
    EXPECT_TRUE(play->isPressed());
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(Run("release /Canvas/Play"), 0);
    EXPECT_FALSE(play->isPressed());
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

TEST_F(UiCommandsTest, TapAtUsesScreenPixels) {
    MakeButton("Left", {-300, 0});
    MakeButton("Right", {300, 0});
    // The canvas shows at half size around 270,480, so Right's centre is at 270 + 300 / 2 = 420.
    // There is no button at 5,5, and a tap on nothing still succeeds.
    EXPECT_EQ(Run("tap-at 420 480\ntap-at 5 5"), 0);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Right"}));
}

TEST_F(UiCommandsTest, ChoosePicksAnOptionAsTwoTaps) {
    GameObject* object = Ui("Timer", nullptr, {0, 0}, {500, 100});
    object->AddComponent<Image>();
    auto* dropdown = object->AddComponent<Dropdown>();
    dropdown->AddOptions({"Off", "1 min", "5 min"});
    std::vector<int> changes;
    dropdown->onValueChanged.AddListener([&](int v) { changes.push_back(v); });
    // The address is the component's type, as the object is called Timer. Options count from 0: 2
    // is "5 min" and 3 is one past the end.
    EXPECT_EQ(Run("choose Dropdown 2"), 0);
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_EQ(Run("choose Dropdown 3"), 1) << "no option 3";
}

TEST_F(UiCommandsTest, DragMovesASlider) {
    GameObject* object = Ui("Volume", nullptr, {0, 0}, {800, 60});  // x 70..470
    object->AddComponent<Image>();
    auto* slider = object->AddComponent<Slider>();
    slider->SetValueWithoutNotify(0);
    // 270 - 100 = 170 lies 100 px into the 400 px between 70 and 470, hence 0.25.
    EXPECT_EQ(Run("drag Slider -100 0"), 0);  // from the centre, 100 px left
    EXPECT_NEAR(slider->value, 0.25f, 1e-4);
}

TEST_F(UiCommandsTest, KeyReachesAppCodeInTheNextFrame) {
    auto* log = GameObject::Create("Keys")->AddComponent<KeyLog>();
    // The test runs no frame itself, so both presses are counted only if frames pass while the key
    // lines are handled.
    EXPECT_EQ(Run("key Escape down\nkey Escape up\nkey Escape down"), 0);
    EXPECT_EQ(log->backPresses, 2);
    EXPECT_EQ(Run("key NoSuchKey down"), 1);
    EXPECT_EQ(Run("key hyper+q down"), 1);
    EXPECT_EQ(Run("key Escape sideways"), 1);
}

// The name becomes part of the gtest name, so it must be unique and hold no spaces or dashes. The
// script must fail on its first line, which the test looks for in the message.
struct BadCase {
    const char* name;
    const char* line;
};

// WithParamInterface and not TestWithParam, because UiCommandsTest already brings the
// testing::Test base and a second one would be ambiguous.
class UiCommandErrorTest : public UiCommandsTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(UiCommandErrorTest, FailsTheScript) {
    GameObject* hidden = Ui("Hidden", nullptr, {0, 0}, {100, 100});
    hidden->SetActive(false);
    Ui("Far", nullptr, {5000, 0}, {100, 100});
    testing::internal::CaptureStderr();
    const int status = Run(GetParam().line);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(message.find("test:1:"), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Errors, UiCommandErrorTest,
                         ::testing::Values(BadCase{"Missing", "tap /Canvas/Nothing"},
                                           BadCase{"Inactive", "tap /Canvas/Hidden"},
                                           BadCase{"OffScreen", "tap /Canvas/Far"}, BadCase{"NoArgs", "tap"},
                                           BadCase{"NotADropdown", "choose /Canvas/Far 0"},
                                           BadCase{"BadNumber", "tap-at x 3"},
                                           BadCase{"HugeFrameCount", "frames 1e10"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiCommandsTest, ChildIndicesPastTheChildrenNameNothing) {
    GameObject* row = Ui("Row", nullptr, {0, 0}, {100, 100});
    EXPECT_EQ(driver_.Resolve("Canvas[0]"), row);
    // Cut to an integer first, -0.5 would become 0 and find Row. 2147483648 is one past the
    // largest 32-bit int and 1e300 fits no integer type, so the range has to be checked before
    // converting.
    for (const char* address :
         {"Canvas[1]", "Canvas[-1]", "Canvas[-0.5]", "Canvas[2147483648]", "Canvas[1e300]"}) {
        EXPECT_EQ(driver_.Resolve(address), nullptr) << address;
    }
}

TEST_F(UiCommandsTest, ScreenshotWritesThePng) {
    MakeButton("Play", {0, 0});
    const test_support::TempDir folder("honkaroo-commands");
    const auto file = folder / "shot.png";
    EXPECT_EQ(Run("screenshot " + file.string()), 0);
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
