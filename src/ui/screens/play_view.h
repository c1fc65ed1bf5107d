#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui/framework/view_mgr.h"

// The player: plays one sound while the play button is held, or on and on after one tap
// with the loop switch on, or after a timer; pulses the icon and ripples a ring behind it
// while it plays; marks the sound as a favourite; shows the banner while it is current.
// The volume slider (0..1, kept from sound to sound) sets the audio source's volume.
class PlayView : public BaseView {
    REFLECT_DERIVED(PlayView, BaseView, _timeAnimIcon, _timeAnimRectMiddle, _rectIcon, _rectEffectMiddle,
                    _iconFavour, _spriteFavourOff, _spriteFavourOn, _icon, _title, _txtTimeCount,
                    _tranTimeCout, _toggleLoop, _btnBack, _dropTimer, _btnVolumeUp, _btnVolumeDown,
                    _btnFavour, _sliderVolume, _txtVolume, _audio, _timer, _optionSelected, isloopPlaying,
                    _colorMiddle, _favourLst, _btnRename, _btnRemove, _renameField, _glyph)
  public:
    float _timeAnimIcon = 0.5f;
    float _timeAnimRectMiddle = 1.0f;
    engine::Ref<engine::RectTransform> _rectIcon;
    // Holder of the ripple; its first child is the ring, which carries an image.
    engine::Ref<engine::RectTransform> _rectEffectMiddle;
    engine::Ref<engine::Image> _iconFavour;
    std::shared_ptr<engine::Sprite> _spriteFavourOff;
    std::shared_ptr<engine::Sprite> _spriteFavourOn;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Text> _txtTimeCount;
    // The countdown panel: shown at scale 1, hidden at scale 0.
    // Spelling kept on purpose: see src/NAMES.md.
    engine::Ref<engine::Transform> _tranTimeCout;
    engine::Ref<engine::Toggle> _toggleLoop;
    engine::Ref<engine::Button> _btnBack;
    engine::Ref<engine::Dropdown> _dropTimer;
    engine::Ref<engine::Button> _btnVolumeUp;
    engine::Ref<engine::Button> _btnVolumeDown;
    engine::Ref<engine::Button> _btnFavour;
    engine::Ref<engine::Slider> _sliderVolume;
    engine::Ref<engine::Text> _txtVolume;
    // The main camera's audio source, taken at the first setup.
    engine::Ref<engine::AudioSource> _audio;
    // Seconds until the timer plays the sound; no timer runs while it is 0 or less.
    float _timer = -1;
    // The timer option last applied.
    int _optionSelected = -1;
    // A looping play started by a tap goes on after the release.
    // Spelling kept on purpose: see src/NAMES.md.
    bool isloopPlaying = false;
    engine::Color _colorMiddle{1.0f, 236.0f / 255.0f, 11.0f / 255.0f, 0.3f};
    std::vector<std::string> _favourLst;
    // Shown for the user's own sounds only: a new title (typed into `_renameField`, which
    // stands in for the title while it is edited) and removing the sound.
    engine::Ref<engine::Button> _btnRename;
    engine::Ref<engine::Button> _btnRemove;
    engine::Ref<engine::InputField> _renameField;
    // The character shown in place of the icon for the user's own sounds.
    engine::Ref<engine::Text> _glyph;

    // Delays of the timer options 1 to 6, in seconds (option 0 is no timer).
    static constexpr float kTimerDelays[] = {15, 30, 45, 60, 120, 300};
    // How far one press of a volume button moves the slider.
    static constexpr float kVolumeStep = 0.1f;

    void On_Setup(ParamView* param) override;
    // Starts playing unless something plays (pointer-down on the play button, the timer).
    void OnPlaying();
    // The end of a press on the play button.
    void OnStopping();
    // Stops the sound and what goes with it (loop, pulse), as the back button does (Stop all,
    // or a hotkey's sound replacing this one).
    void StopSound() { StopPlayback(); }
    // Cancels a pending timer as its option 0 does: the option reads off and the countdown
    // panel goes (Stop all: a sound the user silenced does not start later).
    void CancelTimer();
    // The volume the slider sets: its value once a setup restored it, else the stored one.
    // The sounds fired outside the player play at it too.
    float Volume() const;
    // "<topic>|<sound>" of the sound shown: how favourites and hotkeys name it.
    std::string FavouriteEntry() const;

    void Start() override;
    void Update() override;
    // Once the view is gone nothing it started plays on (a tap during its fade-out could
    // otherwise leave a looping sound without a player to stop it).
    void OnDisable() override;
    void OnApplicationQuit() override;

    // "mm:ss" of a countdown: the seconds left (0 when below zero) rounded half away from zero.
    static std::string CountdownText(float secondsLeft);
    // Seconds of game time until CountdownText next shows another text, or the countdown ends.
    static double CountdownSecondsToChange(float secondsLeft);
    // The volume as a whole percentage, halves to the even neighbour.
    static std::string VolumeText(float volume);

  private:
    void OnBack();
    void OnFavourToggle();
    void OnTimerChosen(int option);
    void OnLoopChanged(bool on);
    void OnVolumeChanged(float volume);
    void StepVolume(float delta);
    void OnRename();
    void OnRenameDone(bool keep);
    void OnRemove();
    void ShowLibraryControls();
    void StoreVolume();
    void StartAnimation();
    void StopAnimation();
    void StopPlayback();
    void ScaleCountdownPanel(float to);
    engine::RectTransform* Ring() const;
    engine::Image* RingImage() const;

    float panelTarget_ = 0;  // the scale the countdown panel was last sent to
    std::string libraryId_;  // the library sound shown, or empty
    bool volumeRestored_ = false;
    bool volumeChanged_ = false;  // since it was last stored
};
