// The manager of the user's sounds in a runtime: a file put into sounds/ comes in with the first
// look at the folder (not in the first frame), its clip plays levelled unless the setting is off.

#include "library/my_sounds.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include "engine/audio/loudness_meter.h"
#include "engine/core/game_object.h"
#include "engine/host/prefs_store.h"
#include "support/audio_sound_files.h"
#include "support/runtime_fixture.h"

namespace {

// A runtime with one quiet sound already in its sounds folder and a manager that has not looked
// there yet.
class MySoundsTest : public test_support::RuntimeTest {
  protected:
    MySoundsTest() {
        runtime().SetPrefs(std::make_unique<engine::PrefsStore>(runtime().dataFolder() / "prefs.json",
                                                                [](const std::string&) {}));
        std::filesystem::create_directories(runtime().dataFolder() / "sounds");
        // The file has to exist before the manager is added, so that its first look finds it. A
        // stereo sine with a peak of 0.05 is 26 dB below full scale, well under the -16 the
        // levelled clip should reach.
        audio_test::WriteSoundFile(runtime().dataFolder() / "sounds" / "quiet.wav",
                                   SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000,
                                   audio_test::Sine(1.0, 2, 48000, 440, 0.05f));
        mine_ = engine::GameObject::Create("Managers")->AddComponent<MySoundsMgr>();
    }
    double HeardLufs() {
        // Throws while the topic is empty, so call it only after the folder has been read. The
        // clip is asked for anew each time, which lets a change of the setting be heard.
        const TopicElement& element = mine_->Topic()->_topics.at(0);
        auto clip = mine_->ClipFor(element);
        clip->EnsureDecoded();
        return engine::MeasureLoudness(clip->data(), clip->channels(), clip->frequency()).integratedLufs;
    }
    MySoundsMgr* mine_ = nullptr;
};

TEST_F(MySoundsTest, TheSoundsFolderIsReadAfterStartUpAndTheLevellingSwitchHolds) {
    Frames(2);
    EXPECT_EQ(mine_->Topic()->_topics.size(), 0u) << "the folder is not read in the first frames";
    Advance(0.6);
    ASSERT_EQ(mine_->Topic()->_topics.size(), 1u);
    EXPECT_EQ(mine_->Topic()->_topics[0].NameElement, "quiet");
    EXPECT_EQ(mine_->Topic()->nameTocpic, "My sounds");

    EXPECT_TRUE(MySoundsMgr::Levelled()) << "on by default";
    EXPECT_NEAR(HeardLufs(), -16.0, 2.0);
    MySoundsMgr::SetLevelled(false);
    // The fallback is 1, so a 0 can only come from a stored value.
    EXPECT_EQ(runtime().prefs().GetInt("LevelMySounds", 1), 0);
    EXPECT_LT(HeardLufs(), -25.0) << "switched off, the sound plays as it is";
}

}  // namespace
