/*
 * Makes the voice-related components known to the type registry and then ties handler names to
 * their member functions. Both steps only fill tables; no component is created here.
 */
#include "ui/screens/voice_types.h"

#include "engine/assets/type_registry.h"
#include "engine/ui/ui_event.h"
#include "ui/screens/board_voices.h"
#include "ui/screens/dialog_sound_output.h"
#include "ui/screens/hotkey_mgr.h"
#include "ui/screens/hotkey_row.h"
#include "ui/screens/quick_play.h"
#include "ui/screens/sound_output.h"
#include "ui/screens/stop_all_button.h"

void RegisterVoiceTypes() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.AddComponent<SoundOutput>();
    registry.AddComponent<HotkeyMgr>();
    registry.AddComponent<BoardVoices>();
    registry.AddComponent<DialogSoundOutput>();
    registry.AddComponent<HotkeyRow>();
    registry.AddComponent<StopAllButton>();
    registry.AddComponent<QuickPlay>();

    // The first argument is the name a handler is known by at run time, and the compiler does not
    // compare it with the function beside it. Renaming the C++ function therefore leaves the
    // string valid, while changing the string cuts off whatever refers to the old name. Components
    // without a line below, such as QuickPlay, get no handlers here.
    engine::RegisterUiMethod<HotkeyRow>("OnClickSet", &HotkeyRow::OnClickSet);
    engine::RegisterUiMethod<HotkeyRow>("OnClickClear", &HotkeyRow::OnClickClear);
    engine::RegisterUiMethod<StopAllButton>("OnClickStopAll", &StopAllButton::OnClickStopAll);

    engine::RegisterUiMethod<DialogSoundOutput>("OnChooseOutput", &DialogSoundOutput::OnChooseOutput);
    engine::RegisterUiMethod<DialogSoundOutput>("OnChangeMicrophone", &DialogSoundOutput::OnChangeMicrophone);
    engine::RegisterUiMethod<DialogSoundOutput>("OnChangeVoice", &DialogSoundOutput::OnChangeVoice);
    engine::RegisterUiMethod<DialogSoundOutput>("OnChangeOverlap", &DialogSoundOutput::OnChangeOverlap);
    engine::RegisterUiMethod<DialogSoundOutput>("OnClickSetStopAllKey",
                                                &DialogSoundOutput::OnClickSetStopAllKey);
    engine::RegisterUiMethod<DialogSoundOutput>("OnClickClearStopAllKey",
                                                &DialogSoundOutput::OnClickClearStopAllKey);
}
