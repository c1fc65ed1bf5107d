/*
 * Runs the screen that plays one sound, from its set-up through play, timer and favourite to
 * leaving. On_Setup loads a sound into the widgets and the audio source and resets the loop, timer
 * and ring; Start connects the widgets to the handlers. A held button, a tap with the loop switch
 * on and an expired countdown in Update all start through OnPlaying, while release, back, removal
 * and disabling stop through StopPlayback. Volume changes reach the source at once but are stored
 * only on leaving or quitting. Favourites are matched by topic and title, so the title must be set
 * before they are looked up.
 */
#include "ui/screens/play_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/ad_mgr.h"
#include "data/data_api_controller.h"
#include "data/game_setting_mgr.h"
#include "data/volume_pref.h"
#include "engine/core/frame_schedule.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/host/atomic_file.h"
#include "engine/ui/ui_tweens.h"
#include "library/my_sounds.h"
#include "ui/framework/dialog_manager.h"
#include "ui/framework/floating_message.h"
#include "ui/screens/board_voices.h"
#include "ui/screens/list_items.h"
#include "ui/screens/play_view_param.h"

namespace {

constexpr float kIconPeakScale = 1.35f;
constexpr float kRingPeakScale = 3.5f;
constexpr float kSettleSeconds = 0.1f;
constexpr float kPanelSeconds = 0.15f;
// Must equal the number of entries in kTimerDelays, because OnTimerChosen uses it as the bound
// before indexing that table.
constexpr int kTimerOptions = 6;

engine::Vector3 Uniform(float s) {
    return {s, s, s};
}

}  // namespace

// ---- set-up and wiring --------------------------------------------------------------------

void PlayView::On_Setup(ParamView* param) {
    BaseView::On_Setup(param);
    if (AdMgr* ads = AdMgr::Instance()) ads->OnBannerView(true);

    _favourLst.clear();
    if (DataAPIController* data = DataAPIController::Instance()) {
        if (auto stored = data->GetFavourLst()) _favourLst = *stored;
    }

    // The cast gives null for a null or different parameter; the title, icon, clip and library id
    // of the previous set-up then stay as they are.
    auto* sound = dynamic_cast<PlayViewParam*>(param);
    if (sound) {
        if (_icon) _icon->sprite = sound->_icon;
        if (_title) _title->text = sound->_nameSound;
        libraryId_ = sound->_libraryId;
        if (_glyph) {
            _glyph->text = sound->_glyph;
            _glyph->gameObject()->SetActive(!sound->_glyph.empty());
        }
        // Icon and glyph take turns: a sound with a glyph hides the icon, unless there is no glyph
        // widget to show instead.
        if (_icon) _icon->gameObject()->SetActive(sound->_glyph.empty() || !_glyph);
    }
    // Reads libraryId_, so it has to follow the block that sets it.
    ShowLibraryControls();

    if (_toggleLoop) _toggleLoop->SetIsOn(false);
    if (_dropTimer) _dropTimer->SetValue(0);

    if (_iconFavour) {
        // FavouriteEntry is built from the title on screen, so this lookup works only after the
        // new title is in place.
        const bool marked =
            std::find(_favourLst.begin(), _favourLst.end(), FavouriteEntry()) != _favourLst.end();
        _iconFavour->sprite = marked ? _spriteFavourOn : _spriteFavourOff;
    }

    if (!_audio) {
        if (engine::Camera* camera = engine::Camera::main())
            _audio = camera->gameObject()->GetComponent<engine::AudioSource>();
    }
    if (!volumeRestored_ && _sliderVolume) {
        // The volume the user left at the last start (the slider's own value the first time).
        volumeRestored_ = true;
        // Set without notifying, so OnVolumeChanged does not mark the value just loaded as a
        // change to be stored. The source therefore gets its volume directly further down.
        _sliderVolume->SetValueWithoutNotify(VolumePref::Load(_sliderVolume->value));
    }
    if (_audio) {
        if (sound) _audio->SetClip(sound->_audio);
        // OnPlaying and an expired timer leave looping on and StopPlayback does not clear it, so
        // it is reset here for the new sound.
        _audio->SetLoop(false);
        if (_sliderVolume) _audio->SetVolume(_sliderVolume->value);
    }

    // Brings back the full colour and opacity, since a stopped fade leaves the ring partly
    // transparent.
    if (engine::Image* ring = RingImage()) ring->color = _colorMiddle;
}

void PlayView::Start() {
    // Each listener holds this reference and tests it before calling, so an event that arrives
    // when the view is gone does nothing.
    engine::Ref<PlayView> self = this;
    auto onClick = [self](engine::Button* button, void (PlayView::*handler)()) {
        if (!button) return;
        button->onClick.AddListener([self, handler] {
            if (self) (self.get()->*handler)();
        });
    };
    onClick(_btnBack.get(), &PlayView::OnBack);
    onClick(_btnFavour.get(), &PlayView::OnFavourToggle);
    onClick(_btnRename.get(), &PlayView::OnRename);
    onClick(_btnRemove.get(), &PlayView::OnRemove);
    if (_renameField) {
        _renameField->onSubmit += [self](const std::string&) {
            if (self) self->OnRenameDone(true);
        };
        _renameField->onEscape += [self] {
            if (self) self->OnRenameDone(false);
        };
    }
    if (_btnVolumeUp) {
        _btnVolumeUp->onClick.AddListener([self] {
            if (self) self->StepVolume(kVolumeStep);
        });
    }
    if (_btnVolumeDown) {
        _btnVolumeDown->onClick.AddListener([self] {
            if (self) self->StepVolume(-kVolumeStep);
        });
    }
    if (_dropTimer) {
        _dropTimer->onValueChanged.AddListener([self](int option) {
            if (self) self->OnTimerChosen(option);
        });
    }
    if (_toggleLoop) {
        _toggleLoop->onValueChanged.AddListener([self](bool on) {
            if (self) self->OnLoopChanged(on);
        });
    }
    if (_sliderVolume) {
        _sliderVolume->onValueChanged.AddListener([self](float volume) {
            if (self) self->OnVolumeChanged(volume);
        });
    }
}

void PlayView::OnDisable() {
    // The flag is tested as well as the source because only StopPlayback clears it; an idle view
    // skips the settle animation.
    if (isloopPlaying || (_audio && _audio->isPlaying())) StopPlayback();
    StoreVolume();
}

void PlayView::OnApplicationQuit() {
    StoreVolume();
}

// The volume is stored when the player is left or the app quits, not at every step of a
// drag: each store is a durable write of the preference file.
void PlayView::StoreVolume() {
    // OnVolumeChanged sets the flag and a store clears it, so leaving the player and then quitting
    // writes the file once, not twice.
    if (!volumeChanged_ || !_sliderVolume) return;
    volumeChanged_ = false;
    VolumePref::Store(_sliderVolume->value);
}

// ---- playing ------------------------------------------------------------------------------

void PlayView::OnPlaying() {
    // A press while a tapped loop plays on does not restart it; the release of that press is what
    // stops it, in OnStopping.
    if (!_audio || _audio->isPlaying()) return;
    BoardVoices::BeforePlayerPlays();
    // The pulses start from the current scale and opacity and return there on each loop, so
    // leftovers of an unfinished settle or fade are cleared first.
    if (_rectIcon) _rectIcon->localScale = engine::Vector3::One();
    if (engine::RectTransform* ring = Ring()) ring->localScale = engine::Vector3::One();
    if (engine::Image* ring = RingImage()) ring->color = _colorMiddle;
    // The clip repeats for as long as the button is held, whatever the loop switch says; the
    // switch only decides what the release does.
    _audio->SetLoop(true);
    // A clip damaged or replaced after the lists were built says so instead of staying silent.
    // It is played through the same path as any other (decoded straight into its buffer), so
    // no decoded copy is kept to find out.
    if (!_audio->Play()) {
        ShowFloatingMessage("Cannot play " + (_title ? _title->text : std::string("this sound")));
        // Leaves before StartAnimation, so nothing pulses without sound.
        return;
    }
    StartAnimation();
}

void PlayView::OnStopping() {
    const bool loopOn = _toggleLoop && _toggleLoop->isOn;
    // With the loop switch on, the first release only sets isloopPlaying and the sound goes on;
    // the second release finds it set and stops. With the switch off, each release stops.
    if (!loopOn || isloopPlaying) {
        StopPlayback();
        return;
    }
    isloopPlaying = true;
}

void PlayView::StopPlayback() {
    isloopPlaying = false;
    if (_audio) _audio->Stop();
    StopAnimation();
}

void PlayView::StartAnimation() {
    engine::RectTransform* icon = _rectIcon.get();
    engine::RectTransform* ring = Ring();
    engine::Image* ringImage = RingImage();
    // A settle still running from the last stop would fight the new pulse.
    engine::KillTweens(icon);
    engine::KillTweens(ring);
    engine::KillTweens(ringImage);
    // A loop count of -1 repeats until KillTweens. At the default times of 0.5 s and 1 s the icon
    // pulses twice for each ripple of the ring.
    if (icon) {
        engine::DOScale(icon, Uniform(kIconPeakScale), _timeAnimIcon)
            ->SetEase(engine::Ease::OutFlash)
            .SetLoops(-1, engine::LoopType::Restart);
    }
    // Fade and growth share one duration, so the ring has just become invisible when its scale
    // jumps from 3.5 back to its start.
    if (ringImage)
        engine::DOFade(ringImage, 0.0f, _timeAnimRectMiddle)->SetLoops(-1, engine::LoopType::Restart);
    if (ring)
        engine::DOScale(ring, Uniform(kRingPeakScale), _timeAnimRectMiddle)
            ->SetLoops(-1, engine::LoopType::Restart);
}

// The ring keeps the opacity its fade reached until the next play or setup.
void PlayView::StopAnimation() {
    engine::RectTransform* icon = _rectIcon.get();
    engine::RectTransform* ring = Ring();
    // The endless pulses have to be killed before the settle begins, or both would drive the same
    // scale.
    engine::KillTweens(icon);
    engine::KillTweens(ring);
    engine::KillTweens(RingImage());
    if (icon) engine::DOScale(icon, engine::Vector3::One(), kSettleSeconds);
    if (ring) engine::DOScale(ring, engine::Vector3::One(), kSettleSeconds);
}

// ---- controls -----------------------------------------------------------------------------

void PlayView::OnBack() {
    // Stopped before the gate, so silence does not depend on when the gate runs the callback. The
    // callback captures nothing and does not need this view.
    StopPlayback();
    PassInterstitialGate([] {
        if (ViewMgr* views = ViewMgr::Instance()) views->SwitchView(ViewIndex::StartView);
    });
}

void PlayView::OnFavourToggle() {
    // Copied before the edit, so that a failed store can be rolled back.
    const std::vector<std::string> stored = _favourLst;
    const std::string entry = FavouriteEntry();
    auto found = std::find(_favourLst.begin(), _favourLst.end(), entry);
    if (found != _favourLst.end()) {
        if (_iconFavour) _iconFavour->sprite = _spriteFavourOff;
        _favourLst.erase(found);
    } else {
        if (_iconFavour) _iconFavour->sprite = _spriteFavourOn;
        _favourLst.push_back(entry);
    }
    DataAPIController* data = DataAPIController::Instance();
    // Without a data controller the toggle changes only the icon and this view's list.
    if (!data) return;
    try {
        data->GetFavourLst(std::make_shared<std::vector<std::string>>(_favourLst));
    } catch (const engine::IoError& error) {
        // Not stored: the heart and the list go back to what is stored, and the user is told.
        engine::LogWarning(std::string("the favourite was not stored: ") + error.what());
        _favourLst = stored;
        try {
            data->GetFavourLst(std::make_shared<std::vector<std::string>>(stored));
        } catch (const engine::IoError&) {
            // The document in memory is back to the stored list either way.
        }
        if (_iconFavour) {
            const bool marked = std::find(stored.begin(), stored.end(), entry) != stored.end();
            _iconFavour->sprite = marked ? _spriteFavourOn : _spriteFavourOff;
        }
        ShowFloatingMessage(CouldNotSaveMessage(error.code()));
    }
}

void PlayView::OnTimerChosen(int option) {
    if (option >= 1 && option <= kTimerOptions) {
        // Choosing the running option again does not restart its countdown.
        if (option == _optionSelected) return;
        // Hidden, or still shrinking from the last cancel: it grows back.
        if (_tranTimeCout && (_tranTimeCout->localScale.Magnitude() < 1 || panelTarget_ < 1))
            ScaleCountdownPanel(1);
        // Options count from 1 and the table from 0: option 3 reads kTimerDelays[2], which is 45
        // seconds.
        _timer = kTimerDelays[option - 1];
        _optionSelected = option;
        return;
    }
    // Tested before _timer is cleared, since a positive value is the sign that a countdown is
    // showing and its panel has to shrink.
    if (_timer > 0) ScaleCountdownPanel(0);
    _timer = -1;
    _optionSelected = 0;
}

void PlayView::CancelTimer() {
    // Changed silently and followed by a direct call, so the cancel runs once, even if the
    // dropdown already reads 0.
    if (_dropTimer) _dropTimer->SetValueWithoutNotify(0);
    OnTimerChosen(0);
}

void PlayView::OnLoopChanged(bool on) {
    if (_audio) _audio->SetLoop(on);
}

void PlayView::OnVolumeChanged(float volume) {
    if (_audio) _audio->SetVolume(volume);
    // The sounds fired outside the player follow the same slider.
    BoardVoices::PlayerVolumeChanged(volume);
    volumeChanged_ = true;
}

float PlayView::Volume() const {
    // Until a set-up has restored it, the slider holds its initial value rather than the user's,
    // so that value serves only as the fallback for the load.
    if (volumeRestored_ && _sliderVolume) return _sliderVolume->value;
    return VolumePref::Load(_sliderVolume ? _sliderVolume->value : VolumePref::Default);
}

void PlayView::StepVolume(float delta) {
    engine::Slider* slider = _sliderVolume.get();
    if (!slider) return;
    // With a maximum of 1, a step of 0.1 up from 0.95 gives 1.05 and is held at 1.
    float next = std::clamp(slider->value + delta, slider->minValue, slider->maxValue);
    next = std::round(next * 10000.0f) / 10000.0f;  // no float drift after many steps
    // Notifies, so a button step passes through OnVolumeChanged just as a drag does.
    slider->SetValue(next);
}

void PlayView::ScaleCountdownPanel(float to) {
    engine::Transform* panel = _tranTimeCout.get();
    if (!panel) return;
    // The scale alone cannot tell a shrinking panel: at 0.8 on each axis its magnitude is about
    // 1.39, not below 1. The target of 0 tells OnTimerChosen to grow it back.
    panelTarget_ = to;
    engine::KillTweens(panel);
    engine::DOScale(panel, Uniform(to), kPanelSeconds);
}

// ---- the user's own sounds ---------------------------------------------------------------

void PlayView::ShowLibraryControls() {
    const bool mine = !libraryId_.empty();
    if (_btnRename) _btnRename->gameObject()->SetActive(mine);
    if (_btnRemove) _btnRemove->gameObject()->SetActive(mine);
    if (_renameField) {
        // Closes a rename left open for an earlier sound; its typed text is dropped.
        _renameField->Blur();
        _renameField->gameObject()->SetActive(false);
    }
    if (_title) _title->gameObject()->SetActive(true);
}

void PlayView::OnRename() {
    if (libraryId_.empty() || !_renameField) return;
    _renameField->gameObject()->SetActive(true);
    _renameField->SetText(_title ? _title->text : std::string());
    _renameField->Focus();
    if (_title) _title->gameObject()->SetActive(false);
}

// Enter keeps the typed title, Escape the old one. The favourites entry follows the new title.
void PlayView::OnRenameDone(bool keep) {
    // Once a submit or an escape has taken the focus away, a further call ends here.
    if (!_renameField || !_renameField->isFocused()) return;
    const std::string typed = _renameField->text;
    _renameField->Blur();
    _renameField->gameObject()->SetActive(false);
    if (_title) _title->gameObject()->SetActive(true);
    MySoundsMgr* mine = MySoundsMgr::Current();
    if (!keep || !mine) return;
    // Must be read before the title changes, because the entry is built from it; afterwards the
    // old favourite could not be found.
    const std::string old = FavouriteEntry();
    // The title that Rename returns is shown, not the typed one; with no result the old title
    // stays.
    if (auto given = mine->Rename(libraryId_, typed)) {
        if (_title) _title->text = *given;
        std::replace(_favourLst.begin(), _favourLst.end(), old, FavouriteEntry());
    }
}

void PlayView::OnRemove() {
    MySoundsMgr* mine = MySoundsMgr::Current();
    if (libraryId_.empty() || !mine) return;
    StopPlayback();
    // The id is copied so the member can be cleared before the removal; a second press then ends
    // at the check above.
    const std::string id = libraryId_;
    libraryId_.clear();
    mine->Remove(id);
    if (ViewMgr* views = ViewMgr::Instance()) views->SwitchView(ViewIndex::StartView);
}

// ---- every frame --------------------------------------------------------------------------

void PlayView::Update() {
    // Refreshed each frame instead of by the listener, so a value set without notifying is shown
    // too.
    if (_txtVolume && _sliderVolume) _txtVolume->text = VolumeText(_sliderVolume->value);
    if (_timer <= 0) return;
    _timer -= static_cast<float>(engine::Time::deltaTime());
    if (_txtTimeCount) _txtTimeCount->text = CountdownText(_timer);
    // Game seconds divided by the time scale give real ones: 0.5 s at scale 0.5 is 1 s away. At
    // scale 0 the countdown stands still and no frame is requested.
    if (_timer > 0) {
        // The next frame that matters: the shown second changes, or the countdown ends.
        if (const double scale = engine::Time::timeScale(); scale > 0)
            engine::FrameRequest::In(CountdownSecondsToChange(_timer) / scale);
        return;
    }
    if (_dropTimer) _dropTimer->SetValue(0);
    _timer = -1;
    _optionSelected = 0;
    if (_toggleLoop) _toggleLoop->SetIsOn(false);
    // Needed here because _timer is no longer positive, so OnTimerChosen(0) would leave the panel
    // open.
    ScaleCountdownPanel(0);
    // Has to follow the loop switch going off, whose listener turns looping off. OnPlaying would
    // not turn it on again if the source is already playing.
    if (_audio) _audio->SetLoop(true);
    OnPlaying();
}

std::string PlayView::CountdownText(float secondsLeft) {
    // 74.6 seconds round to 75 and read "01:15"; 0.4 already reads "00:00" although the countdown
    // still runs.
    const long whole = std::lround(std::max(0.0f, secondsLeft));
    char text[24];
    std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
    return text;
}

double PlayView::CountdownSecondsToChange(float secondsLeft) {
    // With 14.8 left the text shows 15 and changes at 14.5, so the result is 0.3. With 0.4 left it
    // shows 0, and the 0.4 until the end is returned.
    const double left = std::max(0.0f, secondsLeft);
    const long shown = std::lround(left);
    // The text rounds to the nearest second: it next changes half a second below it.
    return shown >= 1 ? std::min(left - (static_cast<double>(shown) - 0.5), left) : left;
}

std::string PlayView::VolumeText(float volume) {
    // In the default rounding mode 0.125 gives 12.5 and reads "12", while 0.375 gives 37.5 and
    // reads "38".
    return std::to_string(static_cast<long>(std::nearbyint(static_cast<double>(volume) * 100.0)));
}

// ---- helpers ------------------------------------------------------------------------------

std::string PlayView::FavouriteEntry() const {
    // The topic is a shared static read at the time of the call, so the same title under another
    // topic is a different entry.
    return GameSettingMgr::TopicPlayName + "|" + (_title ? _title->text : std::string());
}

engine::RectTransform* PlayView::Ring() const {
    // Null when the holder or its child is missing, or the child is no RectTransform; callers test
    // for it before animating.
    if (!_rectEffectMiddle || _rectEffectMiddle->childCount() == 0) return nullptr;
    return dynamic_cast<engine::RectTransform*>(_rectEffectMiddle->GetChild(0));
}

engine::Image* PlayView::RingImage() const {
    engine::RectTransform* ring = Ring();
    return ring ? ring->gameObject()->GetComponent<engine::Image>() : nullptr;
}
