#pragma once

namespace engine {

// SIGHUP (the terminal that started the app closed), SIGTERM and SIGINT end the app through its
// quit steps, like closing the window, instead of killing it where it stands. The handlers only
// record the signal; the window loop and the driver check for it between frames and quit.
void InstallQuitSignalHandlers();

// The quit signal received, or 0.
int PendingQuitSignal();

// Becomes readable once a quit signal arrived, so a loop waiting for events can wake for it
// (see FdWaker); -1 before the handlers are installed.
int QuitSignalFd();

}  // namespace engine
