/*
 * Links the player's current sound to the hotkey manager: clicks start, cancel or clear a binding,
 * and Update polls the manager for what to show, keeping no copy of its state.
 */
#include "ui/screens/hotkey_row.h"

#include "engine/core/find.h"
#include "ui/screens/hotkey_mgr.h"

// Empty without a view. Callers test _view first, since an empty action would equal the empty
// `capturing` of an idle manager.
std::string HotkeyRow::Action() const {
    return _view ? HotkeyMgr::PlayAction(_view->FavouriteEntry()) : std::string();
}

void HotkeyRow::OnClickSet() {
    HotkeyMgr* hotkeys = HotkeyMgr::Instance();
    if (!hotkeys || !_view) return;
    if (hotkeys->capturing == Action()) {
        hotkeys->CancelCapture();  // a second tap takes the request back
        return;
    }
    hotkeys->BeginCapture(Action());
}

void HotkeyRow::OnClickClear() {
    if (HotkeyMgr* hotkeys = HotkeyMgr::Instance(); hotkeys && _view) hotkeys->Clear(Action());
}

void HotkeyRow::Update() {
    // Quietly nothing where the app runs without its hotkeys (tests of the player alone).
    HotkeyMgr* hotkeys = engine::FindObjectOfType<HotkeyMgr>();
    if (!hotkeys || !_view) return;
    const std::string action = Action();
    const auto chord = hotkeys->ChordOf(action);
    std::string shown;
    // The prompt wins over an existing chord, which stays bound meanwhile.
    if (hotkeys->capturing == action) {
        shown = "Press a key combination (Escape cancels)";
    } else if (chord) {
        shown = "Hotkey: " + chord->ToString();
    }
    if (_txtHotkey && _txtHotkey->text != shown) _txtHotkey->text = shown;
    if (_btnClear && _btnClear->activeSelf() != chord.has_value()) _btnClear->SetActive(chord.has_value());
}
