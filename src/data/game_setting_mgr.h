#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

// Settings that every screen reaches without a reference, and the state screens hand each
// other during one run. The settings forward to the DataAPIController in the loaded scenes
// (so each write stores the save document) and add the side effects a change needs; the
// per-run state is never stored and starts empty with every run. Never instantiated.
class GameSettingMgr {
  public:
    GameSettingMgr() = delete;

    // Writing sets the global volume (1 or 0), stores the setting and publishes "OnChangeSound".
    static bool _Sound();
    static void _Sound(bool value);
    static bool _Vibrate();
    static void _Vibrate(bool value);
    static bool IsRemoveAd();
    static void IsRemoveAd(bool value);
    static bool IsRate();
    static void IsRate(bool value);
    static int RateNumber();
    static void RateNumber(int value);
    // Write only: true plays one light haptic when the stored vibrate setting allows it.
    static void IsVibrate(bool value);

    // The category title whose sounds are shown, or "Meme" for the meme list.
    static inline std::string TopicPlayName;
    static inline bool _IsShowInterAll = false;
    static inline bool _IsOnMenu = false;
    static inline engine::Ref<engine::GameObject> _currentMiniGame;

    static const std::string& NameMiniGame() { return nameMiniGame_; }
    static void NameMiniGame(std::string value) { nameMiniGame_ = std::move(value); }
    // Seconds since the app started, taken when the mini game starts.
    static float TimePlayMiniGame() { return timePlayMiniGame_; }
    static void TimePlayMiniGame(float value) { timePlayMiniGame_ = value; }
    static int LevelNumber() { return levelNumber_; }
    static void LevelNumber(int value) { levelNumber_ = value; }

  private:
    static inline std::string nameMiniGame_;
    static inline float timePlayMiniGame_ = 0.0f;
    static inline int levelNumber_ = 0;
};
