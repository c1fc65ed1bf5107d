/*
 * Tests what is on screen from front to back and acts on the first match, so one press closes at
 * most one thing. The quit question is reached only when no ad, dialog or open category is left to
 * close.
 */
#include "app/back_key.h"

#include "ads/shown_ad.h"
#include "engine/core/find.h"
#include "services/ad_network/full_screen_ad.h"
#include "ui/framework/dialog_manager.h"
#include "ui/framework/view_mgr.h"
#include "ui/screens/mini_content.h"

bool CloseOpenCategory() {
    MiniContent* category = engine::FindObjectOfType<MiniContent>();
    if (!category || !category->IsOpen()) return false;
    category->OnHide();
    return true;
}

BackKeyAnswer AnswerBackKey() {
    if (services::FullScreenAd* ad = ShownFullScreenAd()) {
        // An ad that cannot be closed yet uses up the press, so nothing behind it reacts.
        if (!ad->closable || !ad->_btnClose) return BackKeyAnswer::Nothing;
        ad->_btnClose->Press();
        return BackKeyAnswer::ClosedAd;
    }
    ViewMgr* views = ViewMgr::Instance();
    if (!views || !views->IsView(ViewIndex::StartView)) return BackKeyAnswer::Nothing;
    DialogManager* dialogs = DialogManager::Instance();
    if (!dialogs) return BackKeyAnswer::Nothing;
    if (BaseDialog* dialog = dialogs->current()) {
        // The quit question goes through its own "No" handler, not the general close.
        if (auto* question = dynamic_cast<DialogExit*>(dialog)) {
            question->OnClickNo();
        } else {
            dialog->OnClickClose();
        }
        return BackKeyAnswer::ClosedDialog;
    }
    if (CloseOpenCategory()) return BackKeyAnswer::ClosedCategory;
    dialogs->ShowDialog(DialogIndex::DialogExit);
    return BackKeyAnswer::AskedToQuit;
}
