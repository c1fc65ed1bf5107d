#pragma once

#include <string>

// The preference key of the save document and the "/"-separated paths of the values in it.
struct DataPath {
    static inline const std::string DataKey = "DataPlayer";

    static inline const std::string AppSetting = "appSetting";
    static inline const std::string SoundFavour = "soundfavour";
    static inline const std::string Sound = "appSetting/sound";
    static inline const std::string RemoveAds = "appSetting/removead";
    static inline const std::string Vibrate = "appSetting/vibrate";
    static inline const std::string Rate = "appSetting/rated";
    static inline const std::string RateNumber = "appSetting/ratenumber";
    static inline const std::string NotiDefault = "notifi_default";
    static inline const std::string TimePlay = "timeplay";
};
