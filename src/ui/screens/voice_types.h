#pragma once

// Registers the output, microphone, hotkey and overlapping-sound components and their buttons.
void RegisterVoiceTypes();
