/*
 * Drives SoundMgr against a headless audio system that captures its output in memory, so the tests
 * can check both which player objects exist and how loud they sound. The fixture finds effect
 * players by scanning the world and reads the manager's idle queue separately, so a test can
 * follow one player from busy to idle and back. Game time moves only when a test calls for it,
 * which lets clip lengths decide the order in which players finish. The vibration test stands
 * apart and compares the request log of the haptics service.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/audio_test_support.h"
#include "data/data_api_controller.h"
#include "data/game_setting_mgr.h"
#include "support/data_test_support.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "services/haptics.h"
#include "ui/screens/sound_mgr.h"

using namespace engine;

namespace {

class SoundMgrTest : public data_test::DataTest {
  protected:
    SoundMgrTest() {
        // HeadlessOptions turns on capture to memory; without it the volume tests would have no
        // samples to read from captured().
        runtime().SetAudio(std::make_unique<AudioSystem>(audio_test::HeadlessOptions()));
        GameObject::Create("Data")->AddComponent<DataAPIController>()->OnInit();
        manager = GameObject::Create("Sounds")->AddComponent<SoundMgr>();
    }

    // Every effect player the manager made, in the order it made them.
    std::vector<GameObject*> Players() {
        std::vector<GameObject*> out;
        for (const auto& object : runtime().world().objects()) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: "EffectPlayer2" counts and "MyEffectPlayer" does not.
            if (object->GetComponent<AudioSource>() && object->name().rfind("EffectPlayer", 0) == 0)
                out.push_back(object.get());
        }
        return out;
    }
    std::vector<GameObject*> Idle() const {
        std::vector<GameObject*> out;
        for (const auto& ref : manager->idlePlayers()) out.push_back(ref.get());
        return out;
    }
    // Both channels hold a constant 0.5, so the captured peak is simply 0.5 times the volume
    // played at.
    static std::shared_ptr<AudioClip> Clip(double seconds) {
        return audio_test::ConstantClip(seconds, 2, 0.5f, 0.5f);
    }

    SoundMgr* manager = nullptr;
};

TEST_F(SoundMgrTest, PlayersAreReusedInTheOrderTheyFinished) {
    // The lengths are deliberately out of order: 0.3, 0.1 and 0.2 s belong to made[0], made[1] and
    // made[2], so finishing order differs from creation order.
    manager->OnPlayEffectSound(Clip(0.3), 1);
    manager->OnPlayEffectSound(Clip(0.1), 1);
    manager->OnPlayEffectSound(Clip(0.2), 1);
    const std::vector<GameObject*> made = Players();
    ASSERT_EQ(made.size(), 3u);
    for (GameObject* p : made) EXPECT_TRUE(p->activeSelf());
    EXPECT_TRUE(Idle().empty());

    // 0.35 s outlasts the longest clip (0.3 s), so all three players have gone idle, in the order
    // 0.1, 0.2, 0.3 s.
    Advance(0.35);
    EXPECT_EQ(Idle(), (std::vector<GameObject*>{made[1], made[2], made[0]}));
    for (GameObject* p : made) EXPECT_FALSE(p->activeSelf()) << "idle players wait switched off";

    manager->OnPlayEffectSound(Clip(0.5), 1);
    EXPECT_TRUE(made[1]->activeSelf()) << "the first to finish is taken first";
    EXPECT_FALSE(made[2]->activeSelf());
    // These two plays take made[2] and made[0], which empties the queue; the play after them has
    // to create a fourth player.
    manager->OnPlayEffectSound(Clip(0.5), 1);
    manager->OnPlayEffectSound(Clip(0.5), 1);
    EXPECT_EQ(Players().size(), 3u) << "the pool grows only when every player is busy";
    EXPECT_TRUE(Idle().empty());
    manager->OnPlayEffectSound(Clip(0.5), 1);
    EXPECT_EQ(Players().size(), 4u);
}

TEST_F(SoundMgrTest, SoundOffPlaysNothingAndMakesNoPlayer) {
    // The click clip is set so that silence here comes from the sound setting and not from a
    // missing clip.
    manager->_audio_ButtonsClick = Clip(0.1);
    GameSettingMgr::_Sound(false);
    manager->OnPlayEffectSound(Clip(0.2), 1);
    manager->OnPlayClickSound();
    EXPECT_TRUE(Players().empty());
}

TEST_F(SoundMgrTest, ClickPlaysTheButtonClipAtFullVolume) {
    manager->_audio_ButtonsClick = Clip(0.1);
    manager->OnPlayClickSound();
    ASSERT_EQ(Players().size(), 1u);
    // Half of the 0.1 s clip is rendered, so the capture is taken while it still plays.
    runtime().audio().Render(0.05);
    const auto& captured = runtime().audio().captured();
    // This must stop the test: max_element on an empty range returns end(), which may not be
    // dereferenced.
    ASSERT_FALSE(captured.empty());
    const float peak = *std::max_element(captured.begin(), captured.end());
    EXPECT_NEAR(peak, 0.5f, 0.02f);
}

TEST_F(SoundMgrTest, EffectIsHeardAtItsVolume) {
    manager->OnPlayEffectSound(Clip(0.1), 0.5f);
    runtime().audio().Render(0.05);
    const auto& captured = runtime().audio().captured();
    ASSERT_FALSE(captured.empty());
    // Clip level 0.5 at volume 0.5 gives 0.25.
    EXPECT_NEAR(*std::max_element(captured.begin(), captured.end()), 0.25f, 0.02f);
}

TEST_F(SoundMgrTest, DestroyedIdlePlayersAreSkipped) {
    manager->OnPlayEffectSound(Clip(0.1), 1);
    manager->OnPlayEffectSound(Clip(0.2), 1);
    const std::vector<GameObject*> made = Players();
    Advance(0.25);
    ASSERT_EQ(Idle().size(), 2u);
    // made[0] had the shorter clip and so heads the idle queue; the next play meets the destroyed
    // entry before it reaches made[1].
    Destroy(made[0]);
    Frame();
    manager->OnPlayEffectSound(Clip(0.1), 1);
    EXPECT_TRUE(made[1]->activeSelf()) << "the destroyed one was dropped, the next one used";
    EXPECT_EQ(Players().size(), 1u);
}

TEST_F(SoundMgrTest, PlayersLiveInTheManagersSceneAtTheCamera) {
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    // A position away from the origin, so a player left at the default position would fail the
    // comparison.
    camera->transform()->localPosition = {1, 2, -10};
    manager->OnPlayEffectSound(Clip(0.1), 1);
    ASSERT_EQ(Players().size(), 1u);
    EXPECT_EQ(Players()[0]->transform()->localPosition, (Vector3{1, 2, -10}));
    EXPECT_EQ(Players()[0]->scene(), manager->gameObject()->scene());
}

TEST(VibrationTest, CallsReachTheVibratorServiceAsSent) {
    // The service instance is shared by the whole process, so requests left by earlier code would
    // otherwise show up in the exact comparison below.
    services::Haptics::Instance().ClearRequests();
    EXPECT_TRUE(Vibration::HasVibrator());
    EXPECT_TRUE(services::Haptics::Instance().requests().empty()) << "answered without asking the device";
    Vibration::Vibrate(200);
    Vibration::Vibrate({0, 100, 50, 100}, -1);
    Vibration::Vibrate();
    Vibration::Cancel();
    EXPECT_EQ(services::Haptics::Instance().requests(),
              (std::vector<std::string>{"vibrate 200 ms", "vibrate pattern [0,100,50,100] repeat -1",
                                        "vibrate", "cancel"}));
}

}  // namespace
