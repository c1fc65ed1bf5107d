/*
 * Connects the dialog's controls to the sound output, the board and the hotkeys. OnSetup copies
 * their present state into the controls, and the change handlers pass each new choice straight to
 * the owner of the setting. The microphone handlers then read the state back through
 * ShowMicrophone, while the hotkey text is refreshed every frame. A missing control or manager
 * skips its own part only.
 */
#include "ui/screens/dialog_sound_output.h"

#include <algorithm>

#include "ui/screens/board_voices.h"
#include "ui/screens/hotkey_mgr.h"
#include "ui/screens/sound_output.h"

void DialogSoundOutput::OnSetup(DialogParam*) {
    SoundOutput* sound = SoundOutput::Instance();
    if (_dropOutput && sound) {
        outputs_ = sound->Outputs();
        const std::string fallback = sound->DefaultOutput();
        std::vector<std::string> texts = {fallback.empty() ? "Default" : "Default (" + fallback + ")"};
        texts.insert(texts.end(), outputs_.begin(), outputs_.end());
        _dropOutput->ClearOptions();
        _dropOutput->AddOptions(texts);
        const auto chosen = std::find(outputs_.begin(), outputs_.end(), sound->output);
        // Option 0 is the default, so a named output sits one past its place in outputs_: the
        // second output is option 2. A chosen output that is not listed shows option 0. Setting
        // without notifying keeps the fill from counting as a choice by the user.
        _dropOutput->SetValueWithoutNotify(
            chosen == outputs_.end() ? 0 : static_cast<int>(chosen - outputs_.begin()) + 1);
    }
    if (_toggleOverlap) {
        if (BoardVoices* board = BoardVoices::Instance())
            _toggleOverlap->SetIsOnWithoutNotify(board->overlap);
    }
    ShowMicrophone();
    if (_txtHotkeysNote) {
        HotkeyMgr* hotkeys = HotkeyMgr::Instance();
        _txtHotkeysNote->text =
            hotkeys && hotkeys->global
                ? "Hotkeys work while any window has focus. Ctrl+. stops all sounds in this window."
                : "Hotkeys work only while this window has focus (" +
                      (hotkeys ? hotkeys->whyNoGlobal : std::string("unknown")) +
                      "). Ctrl+. stops all sounds.";
    }
}

// Shows what the sound output reports, not what was clicked, so a switch that did not take effect
// goes back.
void DialogSoundOutput::ShowMicrophone() {
    SoundOutput* sound = SoundOutput::Instance();
    if (!sound) return;
    if (_toggleMicrophone) {
        _toggleMicrophone->SetIsOnWithoutNotify(sound->microphone);
        _toggleMicrophone->interactable = sound->microphoneAvailable;
    }
    if (_toggleVoice) {
        _toggleVoice->SetIsOnWithoutNotify(sound->voice);
        _toggleVoice->interactable = sound->microphoneAvailable;
    }
    if (_txtMicrophoneNote) {
        if (!sound->microphoneAvailable) {
            _txtMicrophoneNote->text = "Unavailable: " + sound->whyNoMicrophone;
        } else if (sound->microphone) {
            _txtMicrophoneNote->text = "Voice chats can now pick \u201cHonkaroo Microphone\u201d." +
                                       (sound->whyNoVoice.empty() ? std::string() : " " + sound->whyNoVoice);
        } else {
            _txtMicrophoneNote->text = "Makes \u201cHonkaroo Microphone\u201d for voice chats and streams.";
        }
    }
}

void DialogSoundOutput::Update() {
    HotkeyMgr* hotkeys = HotkeyMgr::Instance();
    if (!_txtStopAllKey || !hotkeys) return;
    // Capturing is tested first, so the prompt replaces the old chord while new keys are awaited.
    if (hotkeys->capturing == HotkeyMgr::kStopAll) {
        _txtStopAllKey->text = "Press the keys\u2026";
    } else if (auto chord = hotkeys->ChordOf(HotkeyMgr::kStopAll)) {
        _txtStopAllKey->text = chord->ToString();
    } else {
        _txtStopAllKey->text = "No hotkey";
    }
}

void DialogSoundOutput::OnChooseOutput(int option) {
    SoundOutput* sound = SoundOutput::Instance();
    if (!sound) return;
    // Options are matched against the list copied in OnSetup, so they keep their meaning if the
    // outputs change while the dialog is open. With three outputs, option 2 picks outputs_[1],
    // while 0 or 4 passes an empty name.
    const bool named = option >= 1 && option <= static_cast<int>(outputs_.size());
    sound->Choose(named ? outputs_[static_cast<std::size_t>(option - 1)] : std::string());
}

void DialogSoundOutput::OnChangeMicrophone(bool on) {
    if (SoundOutput* sound = SoundOutput::Instance()) sound->SetMicrophone(on);
    ShowMicrophone();
}

void DialogSoundOutput::OnChangeVoice(bool on) {
    if (SoundOutput* sound = SoundOutput::Instance()) sound->SetVoice(on);
    ShowMicrophone();
}

void DialogSoundOutput::OnChangeOverlap(bool on) {
    if (BoardVoices* board = BoardVoices::Instance()) board->SetOverlap(on);
}

void DialogSoundOutput::OnClickSetStopAllKey() {
    if (HotkeyMgr* hotkeys = HotkeyMgr::Instance()) hotkeys->BeginCapture(HotkeyMgr::kStopAll);
}

void DialogSoundOutput::OnClickClearStopAllKey() {
    if (HotkeyMgr* hotkeys = HotkeyMgr::Instance()) hotkeys->Clear(HotkeyMgr::kStopAll);
}
