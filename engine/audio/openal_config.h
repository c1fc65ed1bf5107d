#pragma once

namespace engine {

// Asks OpenAL Soft for short mixing periods (256 frames, 2 of them: about 11 ms at 48 kHz
// against its default 1024 x 3) without overriding the user's own settings. OpenAL Soft
// reads /etc/openal/alsoft.conf, then alsoft.conf in each XDG_CONFIG_DIRS folder (the first
// listed last), then ~/.alsoftrc, $XDG_CONFIG_HOME/alsoft.conf and $ALSOFT_CONF, each
// overriding what came before. Our file goes in a private folder put first in
// XDG_CONFIG_DIRS, so it overrides the system defaults and a user's file still wins.
//
// OpenAL reads its configuration once, when a device is first opened in the process, so
// this must run before that; later calls do nothing. The folder is removed again and
// XDG_CONFIG_DIRS restored once the device is open (FinishLowLatencyConfig), so programs
// the app starts see the environment it was given.
void PrepareLowLatencyConfig();
void FinishLowLatencyConfig();

// The text of the file.
const char* LowLatencyConfigText();

}  // namespace engine
