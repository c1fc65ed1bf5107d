/*
 * Drives the static settings calls of GameSettingMgr, whose overloads read without an argument and
 * write with one, and observes the effects in the stored text, the listener volume, the event bus
 * and the haptic requests. The fixture sets up loopback audio and an initialised
 * DataAPIController, because calls such as _Sound() raise std::logic_error without a controller.
 * The bus is added only by the test that counts publications, so the others run without one.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/data_api_controller.h"
#include "data/game_setting_mgr.h"
#include "support/data_test_support.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "foundation/observer.h"
#include "services/haptics.h"

namespace {

using data_test::Changed;
using data_test::kDefaultText;
using Torvane::Base::DesignPattern::CallBackObsever;
using Torvane::Base::DesignPattern::Observer;
using Torvane::Base::DesignPattern::ObserverParam;

struct SoundListener {
    int calls = 0;
    // Starts as a dummy non-null address, so a later nullptr proves that On received one. It is
    // only compared, never dereferenced.
    ObserverParam* last = reinterpret_cast<ObserverParam*>(1);
    void On(ObserverParam* param) {
        ++calls;
        last = param;
    }
};

class GameSettingTest : public data_test::DataTest {
  protected:
    GameSettingTest() {
        engine::AudioSystemOptions options;
        options.mode = engine::AudioMode::Loopback;
        runtime().SetAudio(std::make_unique<engine::AudioSystem>(options));
        api = engine::GameObject::Create("Data")->AddComponent<DataAPIController>();
        api->OnInit();
        // The haptics object is shared by the whole process, so requests left from earlier work
        // are dropped.
        services::Haptics::Instance().ClearRequests();
    }
    void AddBus() {
        auto* bus = engine::GameObject::Create("Bus")->AddComponent<Observer>();
        bus->AddObserver("OnChangeSound", CallBackObsever(&listener, &SoundListener::On));
    }
    DataAPIController* api = nullptr;
    SoundListener listener;
};

TEST_F(GameSettingTest, WritingSoundSetsTheVolumeStoresAndPublishesOnce) {
    AddBus();
    GameSettingMgr::_Sound(false);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_EQ(StoredText(), Changed("\"sound\":true", "\"sound\":false"));
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.last, nullptr) << "published without a payload";
    EXPECT_FALSE(GameSettingMgr::_Sound());

    GameSettingMgr::_Sound(true);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_EQ(StoredText(), kDefaultText);
    EXPECT_EQ(listener.calls, 2);
}

TEST_F(GameSettingTest, ReadingSoundLeavesTheVolumeAlone) {
    // Writing sound sets 0 or 1, so 0.5 would be lost if a read applied the setting too.
    engine::AudioListener::SetVolume(0.5f);
    EXPECT_TRUE(GameSettingMgr::_Sound());
    EXPECT_EQ(engine::AudioListener::volume(), 0.5f);
}

TEST_F(GameSettingTest, WritingSoundWithoutAnEventBusStillStores) {
    GameSettingMgr::_Sound(false);
    EXPECT_EQ(StoredText(), Changed("\"sound\":true", "\"sound\":false"));
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
}

TEST_F(GameSettingTest, SettingsForwardToTheirStoredMembers) {
    // Each value written differs from the default in the replaced text below, so a setter that
    // stored nothing would show.
    GameSettingMgr::_Vibrate(true);
    GameSettingMgr::IsRemoveAd(true);
    GameSettingMgr::IsRate(true);
    GameSettingMgr::RateNumber(4);
    EXPECT_TRUE(GameSettingMgr::_Vibrate());
    EXPECT_TRUE(GameSettingMgr::IsRemoveAd());
    EXPECT_TRUE(GameSettingMgr::IsRate());
    EXPECT_EQ(GameSettingMgr::RateNumber(), 4);
    EXPECT_EQ(
        StoredText(),
        Changed(R"("removead":false,"vibrate":false,"sound":true,"rated":false,"music":true,"ratenumber":2)",
                R"("removead":true,"vibrate":true,"sound":true,"rated":true,"music":true,"ratenumber":4)"));
}

TEST_F(GameSettingTest, AHapticPlaysOnlyWhenAskedAndAllowed) {
    struct Case {
        bool allowed, asked;
        std::size_t haptics;
    };
    for (const Case c :
         {Case{false, false, 0}, Case{false, true, 0}, Case{true, false, 0}, Case{true, true, 1}}) {
        SCOPED_TRACE(std::string("allowed ") + (c.allowed ? "yes" : "no") + ", asked " +
                     (c.asked ? "yes" : "no"));
        GameSettingMgr::_Vibrate(c.allowed);
        // Taken after the permission is written, since that write does store; only the IsVibrate
        // call is compared against it.
        const std::string stored = FileBytes();
        services::Haptics::Instance().ClearRequests();
        GameSettingMgr::IsVibrate(c.asked);
        // The count constructor gives an empty list for 0 and one "light impact" for 1, so extra
        // requests fail too.
        EXPECT_EQ(services::Haptics::Instance().requests(),
                  std::vector<std::string>(c.haptics, "light impact"));
        EXPECT_EQ(FileBytes(), stored) << "nothing is stored";
    }
}

TEST_F(GameSettingTest, SettingsWithoutADataApiRaise) {
    engine::Destroy(api->gameObject());
    // Lets the destruction take effect, so the calls below find no controller.
    Frame();
    EXPECT_THROW(GameSettingMgr::_Sound(), std::logic_error);
    EXPECT_THROW(GameSettingMgr::IsVibrate(true), std::logic_error);
    EXPECT_EQ(warnings_.back(), "DataAPIController == null.");
}

}  // namespace
