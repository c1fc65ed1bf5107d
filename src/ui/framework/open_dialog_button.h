#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "ui/framework/dialog_manager.h"

// A button that opens a dialog through the dialog manager (the start view's gear opens the
// settings).
class OpenDialogButton : public engine::Behaviour {
    REFLECT_DERIVED(OpenDialogButton, engine::Behaviour, _button, dialog)
  public:
    engine::Ref<engine::Button> _button;
    DialogIndex dialog = DialogIndex::DialogSetting;

    void Start() override;
};
