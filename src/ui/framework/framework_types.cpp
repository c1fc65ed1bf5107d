/*
 * Adds the framework's component types to the shared type registry, then binds handler names to
 * member functions so that listeners named in templates can reach them.
 */
#include "ui/framework/framework_types.h"

#include "engine/assets/type_registry.h"
#include "engine/ui/ui_event.h"
#include "ui/framework/dialog_manager.h"
#include "ui/framework/layout_adapters.h"
#include "ui/framework/loading_scene_mgr.h"
#include "ui/framework/open_dialog_button.h"

void RegisterFrameworkTypes() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.AddComponent<DialogManager>();
    registry.AddComponent<BaseDialog>();
    registry.AddComponent<DialogExit>();
    registry.AddComponent<DialogSetting>();
    registry.AddComponent<BaseDialogAnimation>();
    registry.AddComponent<BaseDialogAnimFade>();
    registry.AddComponent<DialogFloatingText>();
    registry.AddComponent<OpenDialogButton>();
    registry.AddComponent<LoadingSceneMgr>();
    registry.AddComponent<MySafeArea>();
    registry.AddComponent<ScreenRatioShowBanner>();
    registry.AddComponent<CameraScaleOthor>();

    // These strings are what the templates name, so they have to stay in step with the templates
    // even if a C++ method is renamed. OnClickClose is bound once, on the base class of the two
    // dialogs below.
    engine::RegisterUiMethod<BaseDialog>("OnClickClose", &BaseDialog::OnClickClose);
    engine::RegisterUiMethod<DialogExit>("OnClickYes", &DialogExit::OnClickYes);
    engine::RegisterUiMethod<DialogExit>("OnClickNo", &DialogExit::OnClickNo);
    // The handlers of the switches take the new bool value, while the click handlers take no
    // argument.
    engine::RegisterUiMethod<DialogSetting>("OnChangeSound", &DialogSetting::OnChangeSound);
    engine::RegisterUiMethod<DialogSetting>("OnChangeVibrate", &DialogSetting::OnChangeVibrate);
    engine::RegisterUiMethod<DialogSetting>("OnClickSoundOutput", &DialogSetting::OnClickSoundOutput);
    engine::RegisterUiMethod<DialogSetting>("OnChangeLevelMySounds", &DialogSetting::OnChangeLevelMySounds);
    engine::RegisterUiMethod<DialogSetting>("OnChangeReminder", &DialogSetting::OnChangeReminder);
}
