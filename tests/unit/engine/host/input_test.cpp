/*
 * Feeds key, pointer and text events into a runtime's input queue, advances frames of a sixtieth
 * of a second, and checks what app code then reads. Queued events take effect in the next Frame
 * call, so the tests queue first, run a frame and look afterwards. Key names and chord texts are
 * checked on their own, without a runtime.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/host/input.h"

using namespace engine;

namespace {

// Reads the back key every frame, the way app code does.
class BackKeyWatcher : public Behaviour {
    REFLECT_DERIVED(BackKeyWatcher, Behaviour)
  public:
    // The three reads are independent, so one frame can log several words, always in the order
    // down, held, up.
    void Update() override {
        if (Input::GetKeyDown(Key::Escape)) log.push_back("down");
        if (Input::GetKey(Key::Escape)) log.push_back("held");
        if (Input::GetKeyUp(Key::Escape)) log.push_back("up");
    }
    std::vector<std::string> log;
};

class InputTest : public ::testing::Test {
  protected:
    InputTest() : runtime_(Options()) {
        watcher_ = GameObject::Create("Watcher")->AddComponent<BackKeyWatcher>();
        // Runs one frame before any event is queued, so the first frame a test logs is not the
        // watcher's first.
        runtime_.Frame(1.0 / 60);
    }
    static Runtime::Options Options() {
        Runtime::Options o;
        o.echoLog = false;
        return o;
    }
    // Frames with the log of each frame.
    std::vector<std::string> FrameLog() {
        // Drops what earlier frames logged, so the result covers exactly the one frame run here.
        watcher_->log.clear();
        runtime_.Frame(1.0 / 60);
        std::string joined;
        for (const auto& s : watcher_->log) joined += (joined.empty() ? "" : "+") + s;
        // The list has one element even for a quiet frame, which therefore compares equal to a
        // list holding one empty string.
        return {joined};
    }
    Runtime runtime_;
    BackKeyWatcher* watcher_ = nullptr;
};

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    InputState::Of(runtime_).QueueKey(Key::Escape, true);
    EXPECT_EQ(FrameLog(), (std::vector<std::string>{"down+held"}));
    EXPECT_EQ(FrameLog(), (std::vector<std::string>{"held"}));
    InputState::Of(runtime_).QueueKey(Key::Escape, false);
    EXPECT_EQ(FrameLog(), (std::vector<std::string>{"up"}));
    EXPECT_EQ(FrameLog(), (std::vector<std::string>{""}));
}

TEST_F(InputTest, APressAndReleaseBetweenTwoFramesStillReadsAsDownAndUp) {
    InputState::Of(runtime_).QueueKey(Key::Escape, true);
    InputState::Of(runtime_).QueueKey(Key::Escape, false);
    // "held" is missing because the release has already been applied when Update runs, yet both
    // edges are still reported.
    EXPECT_EQ(FrameLog(), (std::vector<std::string>{"down+up"}));
}

TEST_F(InputTest, PointerPositionAndButtonFollowTheEvents) {
    InputState& input = InputState::Of(runtime_);
    input.QueuePointer({PointerEvent::Type::Down, {10, 20}, {}});
    runtime_.Frame(1.0 / 60);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::pointerPosition(), (Vector2{10, 20}));
    // A move carries no button edge, so the frame that handles it must clear the down edge of the
    // frame before.
    input.QueuePointer({PointerEvent::Type::Move, {30, 40}, {}});
    runtime_.Frame(1.0 / 60);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::pointerPosition(), (Vector2{30, 40}));
    input.QueuePointer({PointerEvent::Type::Up, {30, 40}, {}});
    runtime_.Frame(1.0 / 60);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// Every SDL key name is a key, in any case, an underscore standing for a space.
TEST(KeyNames, SdlNamesInAnyCase) {
    const std::vector<std::pair<std::string, Key>> cases = {
        {"Escape", Key::Escape},
        {"escape", Key::Escape},
        {"Return", Key::Return},
        {"Space", Key::Space},
        {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},
        {"Up", Key::Up},
        {"Left", Key::Left},
        {"F11", Key::F11},
        {"Left Ctrl", Key::LeftCtrl},
        {"Left_Ctrl", Key::LeftCtrl},
        {"q", CharKey('q')},
        {"Q", CharKey('q')},
        {"+", CharKey('+')},
        {"Keypad +", Key::KeypadPlus},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(KeyFromName(name), key) << name;
    // The name written for a key must read back as that same key.
    for (Key key : {Key::Escape, Key::Space, Key::F11, CharKey('l')})
        EXPECT_EQ(KeyFromName(KeyName(key)), key);
    EXPECT_FALSE(KeyFromName("NoSuchKey").has_value());
}

TEST(KeyChords, ModifiersBeforeTheKey) {
    const KeyChord quit = ParseKeyChord("ctrl+q");
    EXPECT_EQ(quit.modifiers, std::vector<Key>{Key::LeftCtrl});
    EXPECT_EQ(quit.key, CharKey('q'));
    const KeyChord back = ParseKeyChord("Shift+Alt+Tab");
    // Modifiers keep the order of the text, and a name without a side means the left key.
    EXPECT_EQ(back.modifiers, (std::vector<Key>{Key::LeftShift, Key::LeftAlt}));
    EXPECT_EQ(back.key, Key::Tab);
    EXPECT_EQ(ParseKeyChord("ctrl++").key, CharKey('+')) << "the last part is the key, even a plus";
    EXPECT_EQ(ParseKeyChord("+").key, CharKey('+'));
    EXPECT_THROW(ParseKeyChord("hyper+q"), std::invalid_argument);
    EXPECT_THROW(ParseKeyChord("ctrl+NoSuchKey"), std::invalid_argument);
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
    InputState::Of(runtime_).QueueText("hon");
    InputState::Of(runtime_).QueueText("k");
    runtime_.Frame(1.0 / 60);
    // Pieces queued before the same frame are joined in order: "hon" and "k" give "honk".
    EXPECT_EQ(InputState::Of(runtime_).text(), "honk");
    runtime_.Frame(1.0 / 60);
    EXPECT_EQ(InputState::Of(runtime_).text(), "");
}

TEST(PerRuntimeState, ANewRuntimeStartsWithFreshInput) {
    Runtime::Options o;
    o.echoLog = false;
    {
        Runtime first(o);
        InputState::Of(first).QueueKey(Key::Escape, true);
        first.Frame(1.0 / 60);
        // Escape is still held when the inner scope destroys this runtime, so state shared between
        // runtimes would show up in the second one.
        EXPECT_TRUE(InputState::Of(first).GetKey(Key::Escape));
    }
    Runtime second(o);
    EXPECT_FALSE(InputState::Of(second).GetKey(Key::Escape));
}

}  // namespace
