/*
 * Registers the dialog command, which looks the name up in the names of DialogIndex and reports
 * bad usage, a missing manager or an unknown name as a driver error.
 */
#include "ui/screens/dialog_commands.h"

#include <string>

#include "engine/host/driver.h"
#include "ui/framework/dialog_manager.h"

void AddDialogDriverCommands(engine::Driver& driver) {
    driver.AddCommand(
        "dialog", "dialog show NAME",
        "show a dialog by its template name (DialogSetting, DialogSoundOutput, ...) as its button does",
        [&driver](const engine::Driver::Args& args) {
            if (args.size() != 2 || args[0] != "show") throw engine::DriverError("usage: dialog show NAME");
            std::string known;
            for (const std::string_view& name : EnumNames(DialogIndex{})) {
                if (name == args[1]) {
                    DialogManager* dialogs = DialogManager::Instance();
                    if (!dialogs) throw engine::DriverError("no DialogManager in the loaded scenes");
                    // The loop variable refers to the element itself, so its distance from the
                    // start of the names is the index: the third name gives 2.
                    dialogs->ShowDialog(static_cast<DialogIndex>(&name - EnumNames(DialogIndex{}).data()));
                    // One frame runs before the command returns.
                    driver.host().RunFrame();
                    return;
                }
                known += (known.empty() ? "" : ", ") + std::string(name);
            }
            throw engine::DriverError("no dialog '" + args[1] + "' (known: " + known + ")");
        });
}
