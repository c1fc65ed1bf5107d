#include "engine/host/hotkey_input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/runtime.h"

using engine::GlobalHotkeys;
using engine::HotkeyChord;
using engine::HotkeyInput;

namespace {

// A grabber whose presses the test hands in.
class PressedElsewhere : public GlobalHotkeys {
  public:
    std::vector<HotkeyChord> pressed;
    std::string failure;
    Grab Take(const HotkeyChord&, const std::string&) override { return Grab::Grabbed; }
    void Release(const HotkeyChord&) override {}
    std::vector<HotkeyChord> Poll() override { return std::exchange(pressed, {}); }
    std::string Failure() const override { return failure; }
};

std::vector<std::string> Names(const std::vector<HotkeyChord>& chords) {
    std::vector<std::string> names;
    for (const HotkeyChord& chord : chords) names.push_back(chord.ToString());
    return names;
}

// The input of a quiet runtime with a grabber installed whose presses the test hands in.
class HotkeyInputTest : public ::testing::Test {
  protected:
    static engine::Runtime::Options Quiet() {
        engine::Runtime::Options options;
        options.echoLog = false;
        return options;
    }
    PressedElsewhere* Install() {
        auto global = std::make_unique<PressedElsewhere>();
        PressedElsewhere* installed = global.get();
        input.SetGlobal(std::move(global), "");
        return installed;
    }

    engine::Runtime runtime{Quiet()};
    HotkeyInput input{runtime};
    PressedElsewhere* elsewhere = Install();
};

}  // namespace

// While a text field has the keys, chords typed in the window are text and do not fire; a global
// press still does when another window has the keyboard (the grab took it there), but not while
// the app's own window has it (the grab then caught a key typed into the field).
TEST_F(HotkeyInputTest, WhileTypingKeepsOnlyPressesMadeInAnotherWindow) {
    struct Case {
        bool typing, windowHasKeyboard;
        std::vector<std::string> fired;
    };
    for (const Case& c :
         {Case{false, true, {"ctrl+1", "ctrl+2"}}, Case{true, false, {"ctrl+2"}}, Case{true, true, {}}}) {
        input.SetWindowHasKeyboard(c.windowHasKeyboard);
        input.Queue(*HotkeyChord::Parse("ctrl+1"));
        elsewhere->pressed.push_back(*HotkeyChord::Parse("ctrl+2"));
        EXPECT_EQ(Names(input.Take(c.typing)), c.fired)
            << "typing=" << c.typing << " window=" << c.windowHasKeyboard;
        EXPECT_TRUE(input.Take().empty()) << "what was dropped does not fire later";
    }
}

// A grabber that answers asynchronously (the desktop portal) may fail after it was installed:
// what it heard before still fires, then it is dropped and its reason is why there is none.
TEST_F(HotkeyInputTest, AFailedGrabberIsDroppedAndItsReasonKept) {
    elsewhere->pressed.push_back(*HotkeyChord::Parse("ctrl+2"));

    EXPECT_EQ(Names(input.Take()), std::vector<std::string>{"ctrl+2"});
    ASSERT_NE(input.global(), nullptr) << "a working grabber stays";
    EXPECT_EQ(input.whyNoGlobal(), "");

    elsewhere->pressed.push_back(*HotkeyChord::Parse("ctrl+3"));
    elsewhere->failure = "the shortcuts were declined";
    EXPECT_EQ(Names(input.Take()), std::vector<std::string>{"ctrl+3"});
    EXPECT_EQ(input.global(), nullptr);
    EXPECT_EQ(input.whyNoGlobal(), "the shortcuts were declined");
    input.Queue(*HotkeyChord::Parse("ctrl+1"));
    EXPECT_EQ(Names(input.Take()), std::vector<std::string>{"ctrl+1"}) << "the window's chords still come";
}
