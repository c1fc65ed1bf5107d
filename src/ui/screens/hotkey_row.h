#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "ui/screens/play_view.h"

// The player's hotkey: its keyboard button starts "Set hotkey" (the next key chord pressed
// plays this sound), the line under the title shows the chord, and its cross clears it.
class HotkeyRow : public engine::Behaviour {
    REFLECT_DERIVED(HotkeyRow, engine::Behaviour, _view, _txtHotkey, _btnClear)
  public:
    engine::Ref<PlayView> _view;
    engine::Ref<engine::Text> _txtHotkey;
    // Shown only while the sound has a hotkey.
    engine::Ref<engine::GameObject> _btnClear;

    void OnClickSet();
    void OnClickClear();
    void Update() override;

  private:
    std::string Action() const;
};
