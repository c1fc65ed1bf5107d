/*
 * Forwards each typed property to the model's ReadData or UpdateData under its DataPath, so a
 * setter changes the document, fires triggers and stores in one call. The histogram takes another
 * route: it is parsed from text once in OnInit, then served from _timePlay and turned back into
 * text only when its setter runs. OnInit has to come first, since property access goes through
 * RequireModel, which throws without a model.
 */
#include "data/data_api_controller.h"

#include <algorithm>
#include <stdexcept>

#include "data/data_path.h"

DataBaseModel& DataAPIController::RequireModel() const {
    if (!model) throw std::logic_error("DataAPIController is used before OnInit has run");
    return *model;
}

void DataAPIController::OnInit(engine::Action callBack) {
    model = std::make_unique<DataBaseModel>();
    model->CreateData([this, callBack] {
        // Parsed here because the document exists only once CreateData has loaded or built it;
        // callBack then already sees the filled histogram.
        _timePlay =
            std::make_shared<TimePlayMap>(ParseTimePlay(model->ReadData<std::string>(DataPath::TimePlay)));
        callBack.Invoke();
    });
}

bool DataAPIController::Sound() const {
    return RequireModel().ReadData<bool>(DataPath::Sound);
}
// UpdateData compares the exact type held in the std::any, so the argument must stay a bool to
// match the field.
void DataAPIController::Sound(bool value) {
    RequireModel().UpdateData(DataPath::Sound, value);
}

bool DataAPIController::RemoveAds() const {
    return RequireModel().ReadData<bool>(DataPath::RemoveAds);
}
void DataAPIController::RemoveAds(bool value) {
    RequireModel().UpdateData(DataPath::RemoveAds, value);
}

bool DataAPIController::Vibrate() const {
    return RequireModel().ReadData<bool>(DataPath::Vibrate);
}
void DataAPIController::Vibrate(bool value) {
    RequireModel().UpdateData(DataPath::Vibrate, value);
}

bool DataAPIController::Rate() const {
    return RequireModel().ReadData<bool>(DataPath::Rate);
}
void DataAPIController::Rate(bool value) {
    RequireModel().UpdateData(DataPath::Rate, value);
}

int DataAPIController::RateNumber() const {
    return RequireModel().ReadData<int>(DataPath::RateNumber);
}
void DataAPIController::RateNumber(int value) {
    RequireModel().UpdateData(DataPath::RateNumber, value);
}

std::shared_ptr<AppSetting> DataAPIController::_AppSetting() const {
    return RequireModel().ReadData<std::shared_ptr<AppSetting>>(DataPath::AppSetting);
}
// Fires only the "appSetting" trigger; callbacks on "appSetting/sound" and the other inner paths
// do not hear a whole-record write.
void DataAPIController::_AppSetting(std::shared_ptr<AppSetting> value) {
    RequireModel().UpdateData(DataPath::AppSetting, std::move(value));
}

bool DataAPIController::NotiDefault() const {
    return RequireModel().ReadData<bool>(DataPath::NotiDefault);
}
void DataAPIController::NotiDefault(bool value) {
    RequireModel().UpdateData(DataPath::NotiDefault, value);
}

// If the list is absent, the result is a fresh one that is not part of the document, so additions
// last only when written back.
std::shared_ptr<std::vector<std::string>> DataAPIController::GetFavourLst() const {
    return RequireModel().ReadData<std::shared_ptr<std::vector<std::string>>>(DataPath::SoundFavour);
}
void DataAPIController::GetFavourLst(std::shared_ptr<std::vector<std::string>> value) {
    RequireModel().UpdateData(DataPath::SoundFavour, std::move(value));
}

void DataAPIController::TimePlay(std::shared_ptr<TimePlayMap> value) {
    if (!value) throw std::invalid_argument("DataAPIController.TimePlay cannot be set to no map");
    _timePlay = std::move(value);
    OnUpdateTimePlay();
}

// Changes made in place to the shared map reach the document only through this step.
void DataAPIController::OnUpdateTimePlay() {
    RequireModel().UpdateData(DataPath::TimePlay, FormatTimePlay(*_timePlay));
}

// Compares whole entries: with "Animals|Cat" stored, "Cat" alone gives false.
bool DataAPIController::IsActiveGunWithName(const std::string& nameGun) const {
    const auto favourites = GetFavourLst();
    return std::find(favourites->begin(), favourites->end(), nameGun) != favourites->end();
}

// Tests the model directly, so quitting before OnInit does not throw.
void DataAPIController::OnApplicationQuit() {
    if (model) model->SaveData();
}
