#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/app_data.h"
#include "data/data_base_model.h"
#include "data/time_play.h"
#include "engine/reflect/callbacks.h"
#include "foundation/singleton.h"

// The one door to the persisted data: typed properties over the save document (each write
// fires the path's triggers and stores the whole document), the hour-of-day launch histogram,
// and one more store when the app quits. Properties are a getter and a setter of one name.
class DataAPIController : public Torvane::Base::DesignPattern::SingletonScenelet<DataAPIController> {
    REFLECT_DERIVED(DataAPIController, engine::Behaviour)
  public:
    // Creates the model, loads or creates the document, reads the histogram from it, then calls
    // `callBack`; all before it returns. Runs once, at start-up, before any property is used.
    void OnInit(engine::Action callBack = {});

    bool Sound() const;
    void Sound(bool value);
    bool RemoveAds() const;
    void RemoveAds(bool value);
    bool Vibrate() const;
    void Vibrate(bool value);
    bool Rate() const;
    void Rate(bool value);
    int RateNumber() const;
    void RateNumber(int value);
    // The document's own settings record; a write replaces the whole record.
    std::shared_ptr<AppSetting> _AppSetting() const;
    void _AppSetting(std::shared_ptr<AppSetting> value);
    bool NotiDefault() const;
    void NotiDefault(bool value);
    // The document's own favourites list; a write stores the given list object.
    std::shared_ptr<std::vector<std::string>> GetFavourLst() const;
    void GetFavourLst(std::shared_ptr<std::vector<std::string>> value);
    // The histogram itself (not a copy); a write replaces it and stores it as text.
    std::shared_ptr<TimePlayMap> TimePlay() const { return _timePlay; }
    void TimePlay(std::shared_ptr<TimePlayMap> value);

    // True when the favourites hold exactly `nameGun` (case-sensitive).
    bool IsActiveGunWithName(const std::string& nameGun) const;

    // The model, or null before OnInit.
    DataBaseModel* Model() const { return model.get(); }

    void OnApplicationQuit() override;

  private:
    // Writes the histogram to the document as text.
    void OnUpdateTimePlay();
    DataBaseModel& RequireModel() const;

    std::unique_ptr<DataBaseModel> model;
    std::shared_ptr<TimePlayMap> _timePlay = std::make_shared<TimePlayMap>();
};
