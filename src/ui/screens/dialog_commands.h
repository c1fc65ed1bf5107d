#pragma once

namespace engine {
class Driver;
}

// Driver commands of the dialogs:
//   dialog show NAME   shows the dialog (e.g. DialogSetting) as the app's own buttons do
void AddDialogDriverCommands(engine::Driver& driver);
