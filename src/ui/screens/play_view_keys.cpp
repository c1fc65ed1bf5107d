#include "ui/screens/play_view_keys.h"

#include "ads/shown_ad.h"
#include "engine/core/find.h"
#include "engine/host/input.h"
#include "engine/ui/input_field.h"
#include "ui/framework/dialog_manager.h"
#include "ui/framework/view_mgr.h"

namespace {

bool Covered() {
    if (ShownFullScreenAd()) return true;
    // Looked up quietly: a player without a dialog manager is not covered by a dialog.
    const DialogManager* dialogs = engine::FindObjectOfType<DialogManager>();
    return dialogs && dialogs->current();
}

void Press(engine::Button* button) {
    if (button) button->Press();
}

}  // namespace

void PlayViewKeys::Update() {
    using engine::Input;
    using engine::Key;
    PlayView* view = _viewPlay.get();
    if (!view) return;
    // The press of Space ends even when something came on top meanwhile, like a finger lifted.
    if (spaceHeld_ && !Input::GetKey(Key::Space)) {
        spaceHeld_ = false;
        view->OnStopping();
    }
    ViewMgr* views = ViewMgr::Instance();
    if (!views || !views->IsView(ViewIndex::PlayView) || Covered()) return;
    // While the name is being edited the keys are the text's.
    if (engine::InputField::KeysTaken()) return;

    if (Input::GetKeyDown(Key::Space) && Input::GetKey(Key::Space)) {
        spaceHeld_ = true;
        view->OnPlaying();
    }
    if (Input::GetKeyDown(Key::Space) && !Input::GetKey(Key::Space)) {
        view->OnPlaying();  // down and up between two frames: a tap
        view->OnStopping();
    }
    if (Input::GetKeyDown(engine::CharKey('l')) && view->_toggleLoop)
        view->_toggleLoop->SetIsOn(!view->_toggleLoop->isOn);
    if (Input::GetKeyDown(engine::CharKey('f'))) Press(view->_btnFavour.get());
    const bool ctrl = Input::ctrl();
    if (!ctrl && (Input::GetKeyDown(engine::CharKey('+')) || Input::GetKeyDown(engine::CharKey('=')) ||
                  Input::GetKeyDown(Key::KeypadPlus)))
        Press(view->_btnVolumeUp.get());
    if (!ctrl && (Input::GetKeyDown(engine::CharKey('-')) || Input::GetKeyDown(Key::KeypadMinus)))
        Press(view->_btnVolumeDown.get());
    if (Input::GetKeyDown(engine::CharKey('t')) && view->_dropTimer) {
        const int options = static_cast<int>(std::size(PlayView::kTimerDelays)) + 1;
        view->_dropTimer->SetValue((view->_dropTimer->value + 1) % options);
    }
    if (Input::GetKeyDown(Key::Backspace) || (Input::alt() && Input::GetKeyDown(Key::Left)))
        Press(view->_btnBack.get());
}

void PlayViewKeys::OnDisable() {
    spaceHeld_ = false;
}
