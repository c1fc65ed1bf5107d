#pragma once

#include <memory>

#include "config/topic_data.h"
#include "engine/assets/template.h"
#include "engine/core/math.h"
#include "engine/reflect/callbacks.h"
#include "ui/screens/action_button.h"

// What every catalogue list shares: where its items come from, how they are tinted, the
// interstitial gate in front of every tap, and opening a sound in the player.

// The topic name of the meme list in favourites entries; never looked up in the category table.
inline constexpr const char* kMemeTopicName = "Meme";

// The item for position `i` of a list: the container's i-th child when the container already
// has more than i children, else a new copy of `prototype` placed as its last child. Null
// (with an error naming the container) when the item carries no ActionButton.
ActionButton* ListItemAt(engine::Transform* container, const engine::Template& prototype, int i);
ActionButton* ListItemAt(engine::Transform* container, const engine::GameObject& prototype, int i);

// The palette colour of list position `i`: record i mod n of the colour table (white when the
// table is not loaded or is empty).
engine::Color PaletteColor(int i);

// Asks the ad facade for an interstitial and runs `continuation` once it closes, or at once
// when none is shown (also when there is no ad facade at all).
void PassInterstitialGate(engine::Action continuation);

// Switches to the player view with `element`'s name, clip and icon.
void OpenSound(const TopicElement& element);

// Fills an item with a sound: palette tint of position `i`, title, icon, and a tap that
// passes the gate, runs `beforeOpen` (may be empty) and opens the sound.
void ShowSoundItem(ActionButton& item, int i, const TopicElement& element, engine::Action beforeOpen);
