#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"

// The settings record of the save document. A freshly constructed one has every flag false
// and ratenumber 0; the defaults of a new document are filled in by DataBaseModel::CreateData.
// The field order is the member order of the stored JSON object.
// Member names are the stored keys, odd spellings kept: see src/NAMES.md.
class AppSetting {
  public:
    bool removead = false;
    bool vibrate = false;
    bool sound = false;
    bool rated = false;
    bool music = false;
    int ratenumber = 0;

    REFLECT(AppSetting, removead, vibrate, sound, rated, music, ratenumber)
};

// The save document: everything that outlives a run. Members that may be absent (stored as
// null) are held so that a read hands out the document's own object, not a copy.
// Member names are the stored keys, odd spellings kept: see src/NAMES.md.
class AppData {
  public:
    std::shared_ptr<AppSetting> appSetting;
    bool notifi_default = false;
    std::optional<std::string> timeplay;
    // Favourites: "<category title>|<sound name>", one entry per favourite sound.
    std::shared_ptr<std::vector<std::string>> soundfavour;

    REFLECT(AppData, appSetting, notifi_default, timeplay, soundfavour)
};
