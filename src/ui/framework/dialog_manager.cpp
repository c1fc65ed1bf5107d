#include "ui/framework/dialog_manager.h"

#include <algorithm>

#include "ads/ad_mgr.h"
#include "data/data_api_controller.h"
#include "data/game_setting_mgr.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_tweens.h"
#include "library/my_sounds.h"

std::string DialogIndexName(DialogIndex index) {
    const auto names = EnumNames(index);
    // A value outside the named range still gets a printable name: 8 is past the eight names and
    // gives "Dialog8". A negative value becomes a huge unsigned number, takes the same branch and
    // prints with its sign, as in "Dialog-1".
    const auto i = static_cast<std::size_t>(index);
    return i < names.size() ? std::string(names[i]) : "Dialog" + std::to_string(static_cast<int>(index));
}

const std::vector<DialogIndex> DialogConfig::indices = {};

namespace {

// The backdrop stays in step with the pop because both use this length and unscaled time.
constexpr float kPopSeconds = 0.25f;

// Runs `then` after an interstitial, or at once when none is shown.
void AfterInterstitial(engine::Action then) {
    // With an ad manager the action is handed over to it; without one it has already run when this
    // function returns, so callers must cope with both.
    if (AdMgr* ads = AdMgr::Instance()) {
        ads->OnInterstitialView(std::move(then));
    } else {
        then.Invoke();
    }
}

}  // namespace

// ---- animations ---------------------------------------------------------------------------------

void BaseDialogAnimation::Awake() {
    // The cast gives null on an object with a plain transform; showing and hiding then skip the
    // tween and just run the callback.
    _rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    // A panel that pops in on its dialog's backdrop: the dialog object carries the dimming image.
    if (engine::Transform* parent = transform()->parent()) {
        engine::GameObject* dialog = parent->gameObject();
        if (dialog->GetComponent<BaseDialog>()) {
            if (auto* image = dialog->GetComponent<engine::Image>()) {
                _backdrop = image;
                // This has to be read before OnEnable clears the alpha: captured afterwards it
                // would be 0, and the pop-in would have nothing to fade back to.
                _backdropAlpha = image->color.a;
            }
        }
    }
}

void BaseDialogAnimation::OnEnable() {
    if (_rectTransform) _rectTransform->localScale = engine::Vector3::Zero();
    if (_backdrop) _backdrop->color.a = 0;
}

void BaseDialogAnimation::FadeBackdrop(float to) {
    if (_backdrop) engine::DOFade(_backdrop.get(), to, kPopSeconds)->SetUnscaled(true);
}

void BaseDialogAnimation::OnShowView(DialogCallback callBack) {
    // An interstitial may delay popIn until the panel is gone, hence refs instead of raw pointers.
    // The callback runs even then, so whoever waits for the show is not left hanging.
    engine::Ref<engine::RectTransform> rect = _rectTransform;
    engine::Ref<BaseDialogAnimation> self = this;
    auto popIn = [rect, self, callBack] {
        if (!rect) {
            callBack(nullptr);
            return;
        }
        if (self) self->FadeBackdrop(self->_backdropAlpha);
        engine::DOScale(rect.get(), engine::Vector3::One(), kPopSeconds)
            ->SetUnscaled(true)
            .OnComplete([callBack] { callBack(nullptr); });
    };
    if (isShowInterWhenShow) {
        AfterInterstitial(popIn);
    } else {
        popIn();
    }
}

void BaseDialogAnimation::OnHideView(engine::Action callBack) {
    if (!_rectTransform) {
        callBack();
        return;
    }
    // The backdrop fade reports nothing itself; the equally long shrink below signals the end for
    // both.
    FadeBackdrop(0);
    engine::DOScale(_rectTransform.get(), engine::Vector3::Zero(), kPopSeconds)
        ->SetUnscaled(true)
        .OnComplete([callBack] { callBack(); });
}

// Replaces the base version without calling it: this class has no scale tween that could bring a
// zeroed dialog back to full size.
void BaseDialogAnimFade::OnEnable() {
    if (_rectTransform) _rectTransform->localScale = engine::Vector3::One();
}

void BaseDialogAnimFade::OnShowView(DialogCallback callBack) {
    if (!canvasGroup) {
        callBack(nullptr);
        return;
    }
    // Not marked unscaled, unlike the pop, so while game time stands still neither the fade nor
    // its callback completes.
    engine::DOFade(canvasGroup.get(), 1.0f, kPopSeconds)->OnComplete([callBack] { callBack(nullptr); });
}

void BaseDialogAnimFade::OnHideView(engine::Action callBack) {
    if (!canvasGroup) {
        callBack();
        return;
    }
    engine::DOFade(canvasGroup.get(), 0.0f, kPopSeconds)->OnComplete([callBack] { callBack(); });
}

// ---- dialogs ------------------------------------------------------------------------------------

void BaseDialog::OnSetup(DialogParam*) {}
void BaseDialog::OnShowComplete() {}
void BaseDialog::OnHideComplete() {}

// The caller's callback runs first and may destroy the dialog, hence the test before the hook.
// Without an animation component the whole chain finishes before this method returns.
void BaseDialog::On_Show(DialogCallback callBack) {
    engine::Ref<BaseDialog> self = this;
    auto done = [self, callBack](const void* data) {
        callBack(data);
        if (self) self->OnShowComplete();
    };
    if (baseDialogAnimation) {
        baseDialogAnimation->OnShowView(done);
    } else {
        done(nullptr);
    }
}

// Neither the active state nor the manager's list is touched here. The manager sees to both, in
// the callback it passes or right after the call, so OnHideComplete may run on an object already
// switched off.
void BaseDialog::On_Hide(engine::Action callBack) {
    engine::Ref<BaseDialog> self = this;
    auto done = [self, callBack] {
        callBack();
        if (self) self->OnHideComplete();
    };
    if (baseDialogAnimation) {
        baseDialogAnimation->OnHideView(done);
    } else {
        done();
    }
}

void BaseDialog::OnClickClose() {
    // The manager looks the dialog up by `index`, so the template's value must match the one it is
    // requested with; otherwise another dialog is hidden or only an error is logged.
    if (DialogManager* manager = DialogManager::Instance()) manager->HideDialog(index);
}

void DialogExit::OnClickYes() {
    engine::Runtime::Current().Quit();
}

void DialogExit::OnClickNo() {
    OnClickClose();
}

void DialogSetting::OnSetup(DialogParam*) {
    if (_toggleSound) _toggleSound->SetIsOnWithoutNotify(GameSettingMgr::_Sound());
    if (_toggleVibrate) _toggleVibrate->SetIsOnWithoutNotify(GameSettingMgr::_Vibrate());
    if (_toggleLevelMySounds) _toggleLevelMySounds->SetIsOnWithoutNotify(MySoundsMgr::Levelled());
    DataAPIController* data = DataAPIController::Instance();
    if (_toggleReminder && data && data->Model()) _toggleReminder->SetIsOnWithoutNotify(data->NotiDefault());
}

void DialogSetting::OnChangeSound(bool value) {
    GameSettingMgr::_Sound(value);
}

void DialogSetting::OnChangeVibrate(bool value) {
    GameSettingMgr::_Vibrate(value);
    GameSettingMgr::IsVibrate(value);  // a light pulse to feel the change
}

void DialogSetting::OnClickSoundOutput() {
    if (DialogManager* dialogs = DialogManager::Instance())
        dialogs->ShowDialogBack(DialogIndex::DialogSoundOutput);
}

void DialogSetting::OnChangeLevelMySounds(bool value) {
    MySoundsMgr::SetLevelled(value);
}

void DialogSetting::OnChangeReminder(bool value) {
    DataAPIController* data = DataAPIController::Instance();
    if (data && data->Model()) data->NotiDefault(value);
}

// ---- floating message ---------------------------------------------------------------------------

void DialogFloatingText::OnSetup(const std::string& strMessage) {
    if (!_rectTxt || !_canvasGroup || !_txt_MessageShow) {
        engine::LogError("DialogFloatingText on '" + gameObject()->path() +
                         "' needs _rectTxt, _canvasGroup and _txt_MessageShow");
        return;
    }
    // The earlier message's tweens must go first, or its movement would end during the new text
    // and switch the object off. At the default 1.5 s, a message shown at 0 s and replaced at 1 s
    // would take the new one down at 1.5 s instead of 2.5 s.
    engine::KillTweens(_rectTxt.get());
    engine::KillTweens(_canvasGroup.get());

    _rectTxt->anchoredPosition = _defaultAnchor;
    _txt_MessageShow->text = strMessage;
    gameObject()->SetActive(true);
    _canvasGroup->alpha = 1;

    // The fade goes first so that the end of the movement, which switches the message off and
    // restores its opacity, comes after the fade's last step in the same frame.
    engine::DOFade(_canvasGroup.get(), 0.0f, _timeAnim);
    engine::Ref<DialogFloatingText> self = this;
    engine::DOAnchorPos(_rectTxt.get(), _finishAnchor, _timeAnim)->OnComplete([self] {
        if (!self) return;
        self->gameObject()->SetActive(false);
        if (self->_rectTxt) self->_rectTxt->anchoredPosition = self->_defaultAnchor;
    });
}

void DialogFloatingText::OnDisable() {
    // Covers a message switched off from elsewhere halfway through its fade, which would otherwise
    // keep a partial opacity.
    if (_canvasGroup) _canvasGroup->alpha = 1;
}

// ---- the manager --------------------------------------------------------------------------------

BaseDialog* DialogManager::OnGetDialog(DialogIndex dialogIndex) {
    // An entry whose object has been destroyed counts as absent: the template is instantiated
    // again and the entry overwritten.
    if (auto it = dicDialog.find(dialogIndex); it != dicDialog.end() && it->second) return it->second.get();
    const std::string path = "Dialog/" + DialogIndexName(dialogIndex);
    auto prefab = engine::Resources::Load<engine::Template>(path);
    if (!prefab) {
        engine::LogError("DialogManager: no dialog template at \"" + path + "\"");
        return nullptr;
    }
    engine::GameObject* instance = engine::Instantiate(*prefab, anchorView.get());
    instance->SetActive(false);
    BaseDialog* dialog = instance->GetComponent<BaseDialog>();
    if (!dialog) {
        engine::LogError("DialogManager: the template \"" + path + "\" has no BaseDialog on its root");
        engine::Destroy(instance);
        return nullptr;
    }
    // Cached only after the component check, so a template without BaseDialog is tried, and
    // logged, again at the next request.
    dicDialog[dialogIndex] = dialog;
    return dialog;
}

void DialogManager::Raise(BaseDialog* dialog, DialogParam* param) {
    ++dialog->raised_;
    dialog->transform()->SetAsLastSibling();
    dialog->gameObject()->SetActive(true);
    dialog->OnSetup(param);
}

void DialogManager::SwitchOffUnlessRaised(const engine::Ref<BaseDialog>& dialog, int raisedAtHide) {
    // If the hide noted 3 and a new show has since raised the counter to 4, the numbers differ and
    // the object stays on.
    if (dialog && dialog->raised_ == raisedAtHide) dialog->gameObject()->SetActive(false);
}

void DialogManager::Unlist(BaseDialog* dialog) {
    // Removes at most one entry, the earliest. A dialog shown again during its shrink is listed
    // twice for a while, and the end of the old hide must leave the newer entry. Nothing happens
    // when the dialog is not listed, as after HideAllDialog.
    auto it = std::find_if(dialogShows.begin(), dialogShows.end(),
                           [dialog](const engine::Ref<BaseDialog>& d) { return d.get() == dialog; });
    if (it != dialogShows.end()) dialogShows.erase(it);
}

void DialogManager::ShowDialog(DialogIndex index, std::shared_ptr<DialogParam> param,
                               DialogCallback callBack) {
    BaseDialog* dialog = OnGetDialog(index);
    // Checked before any state changes, so a missing template leaves the current dialog in place;
    // `callBack` is not run.
    if (!dialog) return;
    engine::Ref<BaseDialog> hide;
    if (currentDialog && currentDialog.get() == dialog) {
        // Shown again while current: replay its animations with the new parameter.
        engine::Ref<BaseDialog> same = dialog;
        // The lambda shares ownership of the parameter because set-up waits for the hide
        // animation. The object is not switched off in between, so no Raise is needed.
        dialog->On_Hide([same, param, callBack] {
            if (!same) return;
            same->OnSetup(param.get());
            same->On_Show(callBack);
        });
        return;
    }
    if (currentDialog) {
        hide = currentDialog;
        // Unlisted at once although it stays visible until its shrink ends, so shownDialogs no
        // longer reports it during the change.
        Unlist(hide.get());
    }
    Raise(dialog, param.get());
    currentDialog = dialog;
    dialogShows.push_back(dialog);
    // The list and the current dialog are already up to date here; only the animations wait, so a
    // query in the same frame sees the new dialog.
    StartRoutine(ShowNextFrame(dialog, hide, std::move(callBack)));
}

engine::Routine DialogManager::ShowNextFrame(engine::Ref<BaseDialog> shown, engine::Ref<BaseDialog> hide,
                                             DialogCallback callBack) {
    // The refs are coroutine parameters and survive the wait, but their dialogs may not, hence the
    // tests. The new dialog starts its animation before the old one starts to hide, so the two
    // overlap.
    co_await engine::wait::frame();
    if (shown) shown->On_Show(callBack);
    if (hide) {
        const int raised = hide->raised_;
        hide->On_Hide([hide, raised] { SwitchOffUnlessRaised(hide, raised); });
    }
}

void DialogManager::ShowDialogBack(DialogIndex index, std::shared_ptr<DialogParam> param,
                                   DialogCallback callBack) {
    BaseDialog* dialog = OnGetDialog(index);
    if (!dialog) return;
    currentDialog = dialog;
    // Set-up runs inside this call, so the parameter need not be kept for the animation, which
    // starts without waiting a frame.
    Raise(dialog, param.get());
    dialog->On_Show(std::move(callBack));
    dialogShows.push_back(dialog);
}

void DialogManager::HideDialog(DialogIndex index, engine::Action callBack) {
    auto it = dicDialog.find(index);
    if (it == dicDialog.end() || !it->second) {
        engine::LogError("DialogManager: HideDialog(" + DialogIndexName(index) +
                         ") for a dialog never shown");
        return;
    }
    BaseDialog* dialog = it->second.get();
    // Cleared before the animation, so that a ShowDialog during the shrink takes the path through
    // Raise and changes the counter, instead of replaying the dialog as current.
    if (currentDialog.get() == dialog) currentDialog = nullptr;
    engine::Ref<DialogManager> self = this;
    engine::Ref<BaseDialog> hidden = dialog;
    const int raised = dialog->raised_;
    dialog->On_Hide([self, hidden, raised, callBack] {
        if (self && hidden) self->Unlist(hidden.get());
        SwitchOffUnlessRaised(hidden, raised);
        callBack();
    });
}

void DialogManager::HideAllDialog() {
    currentDialog = nullptr;
    // A copy is walked because a dialog without an animation runs OnHideComplete inside On_Hide,
    // and a hook that calls the manager could change the list under the loop.
    const auto shown = dialogShows;
    for (const auto& dialog : shown) {
        if (!dialog) continue;
        dialog->On_Hide(nullptr);
        dialog->gameObject()->SetActive(false);
    }
    dialogShows.clear();
}

std::string DialogManager::GetNameCurrentDialog() const {
    return currentDialog ? currentDialog->gameObject()->name() : std::string();
}

std::vector<BaseDialog*> DialogManager::shownDialogs() const {
    std::vector<BaseDialog*> out;
    for (const auto& dialog : dialogShows) {
        // Destroyed dialogs are passed over, since destruction by itself does not take them off
        // the list.
        if (dialog) out.push_back(dialog.get());
    }
    return out;
}
