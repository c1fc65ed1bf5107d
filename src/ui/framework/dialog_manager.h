#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reflect/callbacks.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/named_enum.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "foundation/singleton.h"

// The dialogs, by index; the name of each value is the name of its template under "Dialog/".
enum class DialogIndex {
    DialogDifficulty = 0,
    DialogPause = 1,
    DialogSetting = 2,
    DialogEnd = 3,
    DialogRate = 4,
    DialogRevive = 5,
    DialogFloatingText = 6,
    DialogExit = 7,
    DialogSoundOutput = 8,
};
inline std::span<const std::string_view> EnumNames(DialogIndex) {
    static constexpr std::string_view names[] = {"DialogDifficulty",   "DialogPause", "DialogSetting",
                                                 "DialogEnd",          "DialogRate",  "DialogRevive",
                                                 "DialogFloatingText", "DialogExit",  "DialogSoundOutput"};
    return names;
}
template <>
struct engine::FieldTraits<DialogIndex> : engine::NamedEnumTraits<DialogIndex> {};
std::string DialogIndexName(DialogIndex index);

// Base of the parameter a dialog receives when it is set up. The manager keeps it alive until
// the set-up has run, which for a dialog shown again while current is after its hide animation.
struct DialogParam {
    virtual ~DialogParam() = default;
};

// A callback taking one object (always called with nothing here).
using DialogCallback = engine::Action1<const void*>;

// Dialogs are not registered in advance; each is loaded on its first use.
struct DialogConfig {
    static const std::vector<DialogIndex> indices;
};

// The pop-in of a dialog: its scale goes from 0 to 1 in 0.25 s of real time, optionally after
// an interstitial; the shrink takes it back to 0. Every enable starts it at scale 0. Neither
// stops a tween already running on the dialog: a later pop-in overrides an earlier shrink.
class BaseDialogAnimation : public engine::Behaviour {
    REFLECT_DERIVED(BaseDialogAnimation, engine::Behaviour, isShowInterWhenShow)
  public:
    bool isShowInterWhenShow = false;

    virtual void OnShowView(DialogCallback callBack);
    virtual void OnHideView(engine::Action callBack);

    void Awake() override;
    void OnEnable() override;

  protected:
    engine::Ref<engine::RectTransform> _rectTransform;

  private:
    // The dimming image of the dialog this panel pops in on, faded with the pop so the screen
    // behind darkens and clears with it rather than at once.
    void FadeBackdrop(float to);
    engine::Ref<engine::Image> _backdrop;
    float _backdropAlpha = 0;
};

// Fades the dialog's canvas group in and out over 0.25 s of game time instead, and keeps the
// dialog at full scale.
class BaseDialogAnimFade : public BaseDialogAnimation {
    REFLECT_DERIVED(BaseDialogAnimFade, BaseDialogAnimation, canvasGroup)
  public:
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void OnShowView(DialogCallback callBack) override;
    void OnHideView(engine::Action callBack) override;
    void OnEnable() override;
};

// Root behaviour of every dialog template.
class BaseDialog : public engine::Behaviour {
    REFLECT_DERIVED(BaseDialog, engine::Behaviour, index, baseDialogAnimation)
  public:
    DialogIndex index = DialogIndex::DialogDifficulty;
    engine::Ref<BaseDialogAnimation> baseDialogAnimation;

    virtual void OnSetup(DialogParam* param);
    virtual void OnShowComplete();
    virtual void OnHideComplete();

    // Runs the animation, then the caller's callback and the dialog's own hook.
    void On_Show(DialogCallback callBack);
    void On_Hide(engine::Action callBack);

    // For a close button: hides this dialog through the manager.
    void OnClickClose();

  private:
    friend class DialogManager;
    // Bumped every time the manager raises the dialog, so the end of an older hide can tell that
    // the dialog was shown again meanwhile and must stay on.
    int raised_ = 0;
};

// The quit question: yes quits as a user would (quit hooks run, data is stored), no closes it.
class DialogExit : public BaseDialog {
    REFLECT_DERIVED(DialogExit, BaseDialog)
  public:
    void OnClickYes();
    void OnClickNo();
};

// The sound, vibration, levelling and reminder switches, showing and changing the stored settings.
class DialogSetting : public BaseDialog {
    REFLECT_DERIVED(DialogSetting, BaseDialog, _toggleSound, _toggleVibrate, _toggleLevelMySounds,
                    _toggleReminder)
  public:
    engine::Ref<engine::Toggle> _toggleSound;
    engine::Ref<engine::Toggle> _toggleVibrate;
    // Whether the user's own sounds play levelled to the packs' loudness.
    engine::Ref<engine::Toggle> _toggleLevelMySounds;
    // Whether the daily reminder is shown: the save document's notifi_default.
    engine::Ref<engine::Toggle> _toggleReminder;

    void OnSetup(DialogParam* param) override;
    void OnChangeSound(bool value);
    void OnChangeVibrate(bool value);
    // Opens "Sound output" over the settings.
    void OnClickSoundOutput();
    void OnChangeLevelMySounds(bool value);
    // Stores the flag through the data API; the reminder watch, told of the change by the path's
    // trigger, installs or removes the timer at once.
    void OnChangeReminder(bool value);
};

// A short message that drifts from _defaultAnchor to _finishAnchor while it fades out over
// _timeAnim seconds of game time; a new message cuts the running one short.
class DialogFloatingText : public engine::Behaviour {
    REFLECT_DERIVED(DialogFloatingText, engine::Behaviour, _defaultAnchor, _finishAnchor, _timeAnim,
                    _canvasGroup, _txt_MessageShow, _rectTxt)
  public:
    engine::Vector2 _defaultAnchor;
    engine::Vector2 _finishAnchor{0, 200};
    float _timeAnim = 1.5f;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Text> _txt_MessageShow;
    engine::Ref<engine::RectTransform> _rectTxt;

    void OnSetup(const std::string& strMessage);

    void OnDisable() override;
};

// Owns the dialogs over the current view: instantiates each lazily from its template, keeps
// it, pops it in replacing or stacked over the dialog shown before, and hides one or all. A
// dialog shown again before its shrink has ended stays on: the old shrink's end no longer
// switches it off.
class DialogManager : public Torvane::Base::DesignPattern::SingletonScenelet<DialogManager> {
    REFLECT_DERIVED(DialogManager, engine::Behaviour, _txtFloating, anchorView)
  public:
    engine::Ref<DialogFloatingText> _txtFloating;
    engine::Ref<engine::Transform> anchorView;

    // Shows the dialog in place of the current one, which shrinks away as it pops in.
    void ShowDialog(DialogIndex index, std::shared_ptr<DialogParam> param = nullptr,
                    DialogCallback callBack = nullptr);
    // Shows the dialog over the current one, which stays shown.
    void ShowDialogBack(DialogIndex index, std::shared_ptr<DialogParam> param = nullptr,
                        DialogCallback callBack = nullptr);
    // Hides a dialog shown before; the dialog below it does not become current.
    void HideDialog(DialogIndex index, engine::Action callBack = nullptr);
    // Hides every shown dialog at once.
    void HideAllDialog();
    // The name of the current dialog's object, or "" when there is none.
    std::string GetNameCurrentDialog() const;

    BaseDialog* current() const { return currentDialog.get(); }
    // Every dialog shown and not yet hidden, in the order they were shown.
    std::vector<BaseDialog*> shownDialogs() const;

  private:
    BaseDialog* OnGetDialog(DialogIndex dialogIndex);
    // Puts the dialog on top of its siblings, activates it (at scale 0) and sets it up.
    void Raise(BaseDialog* dialog, DialogParam* param);
    void Unlist(BaseDialog* dialog);
    // Switches the dialog off unless it was raised again after `raisedAtHide`.
    static void SwitchOffUnlessRaised(const engine::Ref<BaseDialog>& dialog, int raisedAtHide);
    engine::Routine ShowNextFrame(engine::Ref<BaseDialog> shown, engine::Ref<BaseDialog> hide,
                                  DialogCallback callBack);

    std::map<DialogIndex, engine::Ref<BaseDialog>> dicDialog;
    std::vector<engine::Ref<BaseDialog>> dialogShows;
    engine::Ref<BaseDialog> currentDialog;
};
