/*
 * Passes short messages to the dialog manager's floating text, dropping them when either is
 * missing, and words a failed store's error number for the user.
 */
#include "ui/framework/floating_message.h"

#include <cerrno>

#include "ui/framework/dialog_manager.h"

void ShowFloatingMessage(const std::string& message) {
    DialogManager* dialogs = DialogManager::Instance();
    if (!dialogs || !dialogs->_txtFloating) return;
    dialogs->_txtFloating->OnSetup(message);
}

std::string CouldNotSaveMessage(int code) {
    switch (code) {
        // Both codes mean that no more bytes can be stored, so they share one text; an unlisted
        // code gets the plain message without a cause.
        case ENOSPC:
        case EDQUOT:
            return "Couldn't save: the disk is full";
        case EROFS:
        case EACCES:
        case EPERM:
            return "Couldn't save: the data folder is read-only";
        default:
            return "Couldn't save";
    }
}
