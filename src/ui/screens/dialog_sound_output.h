#pragma once

#include <string>
#include <vector>

#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui/framework/dialog_manager.h"

// "Sound output", opened from the settings: the output to play on, the virtual microphone
// switch (disabled, saying why, without a sound server) with its voice mix, "Let sounds
// overlap", and the Stop all hotkey. Each change is stored at once.
class DialogSoundOutput : public BaseDialog {
    REFLECT_DERIVED(DialogSoundOutput, BaseDialog, _dropOutput, _toggleMicrophone, _txtMicrophoneNote,
                    _toggleVoice, _toggleOverlap, _txtStopAllKey, _txtHotkeysNote)
  public:
    engine::Ref<engine::Dropdown> _dropOutput;
    engine::Ref<engine::Toggle> _toggleMicrophone;
    engine::Ref<engine::Text> _txtMicrophoneNote;
    engine::Ref<engine::Toggle> _toggleVoice;
    engine::Ref<engine::Toggle> _toggleOverlap;
    engine::Ref<engine::Text> _txtStopAllKey;
    engine::Ref<engine::Text> _txtHotkeysNote;

    void OnSetup(DialogParam* param) override;
    void Update() override;

    // Option 0 is the default output, then the outputs as listed when the dialog opened.
    void OnChooseOutput(int option);
    void OnChangeMicrophone(bool on);
    void OnChangeVoice(bool on);
    void OnChangeOverlap(bool on);
    void OnClickSetStopAllKey();
    void OnClickClearStopAllKey();

  private:
    void ShowMicrophone();
    std::vector<std::string> outputs_;
};
