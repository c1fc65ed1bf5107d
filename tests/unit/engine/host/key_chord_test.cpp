/*
 * Checks how key chords are read from text, written back in one canonical form and built from SDL
 * key and modifier values. Rows of accepted and refused texts go through one parameterised test,
 * and a separate test covers the SDL path and compares its result with a parsed chord.
 */
#include "engine/host/key_chord.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_keyboard.h>

#include <optional>
#include <string>

using engine::KeyChord;

struct ChordCase {
    const char* text;
    std::optional<std::string> canonical;  // nothing: refused
};

class KeyChordParse : public ::testing::TestWithParam<ChordCase> {};

TEST_P(KeyChordParse, ReadsModifiersInAnyCaseAndWritesThemInOneOrder) {
    const auto chord = KeyChord::Parse(GetParam().text);
    // An accepted text without a canonical form must end the test here, before that empty optional
    // is dereferenced.
    ASSERT_EQ(chord.has_value(), GetParam().canonical.has_value()) << GetParam().text;
    if (chord) {
        EXPECT_EQ(chord->ToString(), *GetParam().canonical);
        // Parsing the canonical text again must give an equal chord, so saving and loading a chord
        // loses nothing.
        EXPECT_EQ(KeyChord::Parse(chord->ToString()), chord) << "the text form reads back";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chords, KeyChordParse,
    ::testing::Values(ChordCase{"ctrl+1", "ctrl+1"}, ChordCase{"Ctrl+Shift+f5", "ctrl+shift+F5"},
                      ChordCase{"shift+ctrl+F5", "ctrl+shift+F5"}, ChordCase{"alt+super+a", "alt+super+A"},
                      ChordCase{"ctrl+.", "ctrl+."}, ChordCase{"ctrl++", "ctrl++"},
                      ChordCase{"Escape", "Escape"}, ChordCase{"control+Space", "ctrl+Space"},
                      ChordCase{"", std::nullopt}, ChordCase{"ctrl+", std::nullopt},
                      ChordCase{"ctrl", std::nullopt}, ChordCase{"hyper+a", std::nullopt},
                      ChordCase{"ctrl+NoSuchKey", std::nullopt}, ChordCase{"ctrl+Left Shift", std::nullopt}));

TEST(KeyChordFromSdl, TakesTheKeyAndItsModifiersButNotAModifierAlone) {
    const auto chord = KeyChord::FromSdl(SDLK_F5, KMOD_LCTRL | KMOD_RSHIFT);
    ASSERT_TRUE(chord);
    EXPECT_EQ(chord->ToString(), "ctrl+shift+F5");
    EXPECT_FALSE(KeyChord::FromSdl(SDLK_LCTRL, KMOD_LCTRL));
    EXPECT_EQ(KeyChord::FromSdl(SDLK_PERIOD, KMOD_RCTRL), KeyChord::Parse("ctrl+."));
}
