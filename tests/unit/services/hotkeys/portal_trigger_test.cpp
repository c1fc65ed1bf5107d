#include "services/hotkeys/portal_trigger.h"

#include <gtest/gtest.h>

#include <string>

using engine::HotkeyChord;

struct TriggerCase {
    const char* chord;
    const char* trigger;  // "": the portal cannot be asked for it
};

class PortalTriggerOf : public ::testing::TestWithParam<TriggerCase> {};

// The portal names keys by their xkbcommon symbols, not by the characters SDL names them with,
// and letters by their lower-case symbol; the modifiers are the portal's own names.
TEST_P(PortalTriggerOf, NamesModifiersAndTheKeySymbolThePortalWay) {
    const auto chord = HotkeyChord::Parse(GetParam().chord);
    ASSERT_TRUE(chord) << GetParam().chord;
    EXPECT_EQ(services::PortalTrigger(*chord), GetParam().trigger) << GetParam().chord;
}

INSTANTIATE_TEST_SUITE_P(
    Chords, PortalTriggerOf,
    ::testing::Values(TriggerCase{"ctrl+1", "CTRL+1"}, TriggerCase{"alt+F5", "ALT+F5"},
                      TriggerCase{"F12", "F12"}, TriggerCase{"ctrl+shift+.", "CTRL+SHIFT+period"},
                      TriggerCase{"alt+super+A", "ALT+LOGO+a"}, TriggerCase{"ctrl+Space", "CTRL+space"},
                      TriggerCase{"ctrl+alt+Keypad +", "CTRL+ALT+KP_Add"},
                      TriggerCase{"super+Return", "LOGO+Return"}, TriggerCase{"ctrl+Mute", ""}));
