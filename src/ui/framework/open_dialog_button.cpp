/*
 * Makes a button's click show the configured dialog, falling back to the button on its own object
 * when none is assigned.
 */
#include "ui/framework/open_dialog_button.h"

void OpenDialogButton::Start() {
    engine::Button* button = _button ? _button.get() : gameObject()->GetComponent<engine::Button>();
    if (!button) return;
    engine::Ref<OpenDialogButton> self = this;
    button->onClick.AddListener([self] {
        if (!self) return;
        if (DialogManager* dialogs = DialogManager::Instance()) dialogs->ShowDialog(self->dialog);
    });
}
