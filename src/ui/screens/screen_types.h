#pragma once

// Registers the components of the sound board screens (start view, lists, mini-game button,
// player view) by name, so templates can use them.
void RegisterScreenTypes();
