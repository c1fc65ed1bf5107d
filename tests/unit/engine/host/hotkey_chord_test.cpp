/*
 * Checks that the text of a hotkey chord parses to one canonical spelling, and that a chord built
 * from SDL key and modifier values equals one parsed from text. The table rows share a single
 * parameterised test, in which an absent canonical form means that Parse must refuse the text.
 */
#include "engine/host/hotkey_chord.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_keyboard.h>

#include <optional>
#include <string>

using engine::HotkeyChord;

struct ChordCase {
    const char* text;
    std::optional<std::string> canonical;  // nothing: refused
};

class HotkeyChordParse : public ::testing::TestWithParam<ChordCase> {};

TEST_P(HotkeyChordParse, ReadsModifiersInAnyCaseAndWritesThemInOneOrder) {
    const auto chord = HotkeyChord::Parse(GetParam().text);
    // Stops the test on a mismatch. Had Parse accepted "hyper+a", the code below would dereference
    // an empty canonical form.
    ASSERT_EQ(chord.has_value(), GetParam().canonical.has_value()) << GetParam().text;
    if (chord) {
        EXPECT_EQ(chord->ToString(), *GetParam().canonical);
        EXPECT_EQ(HotkeyChord::Parse(chord->ToString()), chord) << "the text form reads back";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chords, HotkeyChordParse,
    ::testing::Values(ChordCase{"ctrl+1", "ctrl+1"}, ChordCase{"Ctrl+Shift+f5", "ctrl+shift+F5"},
                      ChordCase{"shift+ctrl+F5", "ctrl+shift+F5"}, ChordCase{"alt+super+a", "alt+super+A"},
                      ChordCase{"ctrl+.", "ctrl+."}, ChordCase{"ctrl++", "ctrl++"},
                      ChordCase{"Escape", "Escape"}, ChordCase{"control+Space", "ctrl+Space"},
                      ChordCase{"", std::nullopt}, ChordCase{"ctrl+", std::nullopt},
                      ChordCase{"ctrl", std::nullopt}, ChordCase{"hyper+a", std::nullopt},
                      ChordCase{"ctrl+NoSuchKey", std::nullopt}, ChordCase{"ctrl+Left Shift", std::nullopt}));

TEST(HotkeyChordFromSdl, TakesTheKeyAndItsModifiersButNotAModifierAlone) {
    const auto chord = HotkeyChord::FromSdl(SDLK_F5, KMOD_LCTRL | KMOD_RSHIFT);
    ASSERT_TRUE(chord);
    EXPECT_EQ(chord->ToString(), "ctrl+shift+F5");
    EXPECT_FALSE(HotkeyChord::FromSdl(SDLK_LCTRL, KMOD_LCTRL));
    // Right Ctrl equals the plain "ctrl" of the text form, so the side of a modifier does not
    // count.
    EXPECT_EQ(HotkeyChord::FromSdl(SDLK_PERIOD, KMOD_RCTRL), HotkeyChord::Parse("ctrl+."));
}
