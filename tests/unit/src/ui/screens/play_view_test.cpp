/*
 * Checks the player screen: its countdown and volume texts as pure functions, then the view with
 * simulated touches, time and captured audio. OpenTone switches to the player with a generated
 * clip, after which tests press the play button, toggle loop, choose a timer option or step the
 * volume. Results are read from the view's fields, from the camera's audio source and from the
 * captured output. The audio source outlives a single showing of the player, so several tests
 * leave the view and reopen it to see what is reset and what is kept. Favourites are checked
 * through the stored list, whose entries join topic and sound name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/tween/tween.h"
#include "support/audio_test_support.h"
#include "support/screens_fixture.h"
#include "ui/screens/handle_play.h"
#include "ui/screens/home_content.h"
#include "ui/screens/meme_content.h"
#include "ui/screens/mini_content.h"
#include "ui/screens/play_view.h"
#include "ui/screens/play_view_param.h"

using namespace engine;
using screens_test::ScreensTest;

namespace {

// ---- the texts --------------------------------------------------------------------------------

struct CountdownCase {
    float secondsLeft;
    const char* text;
};

class CountdownTextTest : public ::testing::TestWithParam<CountdownCase> {};

// The seconds are rounded first and then split: 59.5 becomes 60 and shows 01:00, while 59.49 shows
// 00:59. Negative input shows 00:00, and minutes do not turn into hours, so 3600 shows 60:00.
TEST_P(CountdownTextTest, ShowsMinutesAndSecondsRoundedHalfAwayFromZero) {
    EXPECT_EQ(PlayView::CountdownText(GetParam().secondsLeft), GetParam().text) << GetParam().secondsLeft;
}

INSTANTIATE_TEST_SUITE_P(Times, CountdownTextTest,
                         ::testing::Values(CountdownCase{75.4f, "01:15"}, CountdownCase{60.0f, "01:00"},
                                           CountdownCase{59.5f, "01:00"}, CountdownCase{59.49f, "00:59"},
                                           CountdownCase{0.4f, "00:00"}, CountdownCase{0.5f, "00:01"},
                                           CountdownCase{-2.0f, "00:00"}, CountdownCase{300.0f, "05:00"},
                                           CountdownCase{3600.0f, "60:00"}));

// A window sleeps until the countdown's text changes: just before that moment the text is the
// one shown, just after it the next one (or the countdown is over).
TEST(CountdownSecondsToChange, EndsTheWaitExactlyWhereTheShownTextChanges) {
    // For 75.4 the text 01:15 holds down to 74.5, a wait of 0.9. At 59.5 the value already sits on
    // a boundary, so the wait is zero.
    for (float left : {75.4f, 60.0f, 59.5f, 59.49f, 3.0f, 1.2f, 0.9f, 0.5f, 0.4f, 0.01f}) {
        SCOPED_TRACE(left);
        const double wait = PlayView::CountdownSecondsToChange(left);
        ASSERT_GE(wait, 0.0);
        // A wait longer than the time left would sleep past the end of the countdown.
        ASSERT_LE(wait, static_cast<double>(left));
        const std::string shown = PlayView::CountdownText(left);
        // Looks one millisecond to either side of the change, which keeps float rounding at the
        // boundary from deciding the result.
        EXPECT_EQ(PlayView::CountdownText(static_cast<float>(left - wait + 1e-3)), shown);
        const float after = static_cast<float>(left - wait - 1e-3);
        // At or below zero the countdown is over and there is no next text; this is the case for
        // 0.4, which already shows 00:00.
        if (after > 0) {
            EXPECT_NE(PlayView::CountdownText(after), shown);
        }
    }
}

struct VolumeCase {
    float volume;
    const char* text;
};

class VolumeTextTest : public ::testing::TestWithParam<VolumeCase> {};

// The cases 0.125, 0.375 and 0.625 are exact in binary, so they give true ties: 12.5 goes to 12,
// 37.5 to 38 and 62.5 to 62.
TEST_P(VolumeTextTest, ShowsAWholePercentageWithHalvesToEven) {
    EXPECT_EQ(PlayView::VolumeText(GetParam().volume), GetParam().text) << GetParam().volume;
}

INSTANTIATE_TEST_SUITE_P(Volumes, VolumeTextTest,
                         ::testing::Values(VolumeCase{0.5f, "50"}, VolumeCase{1.0f, "100"},
                                           VolumeCase{0.0f, "0"}, VolumeCase{0.125f, "12"},
                                           VolumeCase{0.375f, "38"}, VolumeCase{0.625f, "62"},
                                           VolumeCase{0.9f, "90"}));

// ---- the view ---------------------------------------------------------------------------------

class PlayViewTest : public ScreensTest {
  protected:
    // Boots with whatever the fixture's constructor put into favourites_; a test body would be too
    // late to change it.
    void SetUp() override { Boot(favourites_); }

    // Opens the player on a steady tone of `seconds`, as a list of topic "Five" would.
    PlayView* OpenTone(double seconds = 0.5, const std::string& name = "Tone") {
        // The topic is not part of the parameter. The player takes it from this global, and it
        // becomes the first half of a stored favourite.
        GameSettingMgr::TopicPlayName = "Five";
        PlayViewParam param;
        param._nameSound = name;
        // A constant level has no quiet passages, so silence in the captured output means that
        // playback has stopped.
        param._audio = audio_test::ConstantClip(seconds, 2, 0.5f, 0.5f);
        param._icon = Resources::Load<Sprite>("Sprites/Sounds/applause");
        // The parameter is a local passed by address; it stays alive through the transition below.
        views_->SwitchView(ViewIndex::PlayView, &param);
        Advance(0.3);
        player_ = dynamic_cast<PlayView*>(views_->currentView());
        EXPECT_NE(player_, nullptr);
        return player_;
    }
    GameObject* PlayButton() const {
        return player_->gameObject()->GetComponentInChildren<HandlePlay>()->gameObject();
    }
    void Back() {
        Tap(player_->_btnBack.get());
        Advance(0.3);
    }
    void TapPlay() { Tap(PlayButton()); }
    bool Playing() const { return audio_->isPlaying(); }
    float IconScale() const { return player_->_rectIcon->localScale.x; }
    // The ripple is drawn by the first child of the middle effect, not by the effect's own
    // rectangle.
    Transform* Ring() const { return player_->_rectEffectMiddle->GetChild(0); }
    float RingAlpha() const { return Ring()->gameObject()->GetComponent<Image>()->color.a; }
    float PanelScale() const { return player_->_tranTimeCout->localScale.x; }

    // Captured frames so far, and whether any of [from, to) is audible.
    std::int64_t Captured() { return static_cast<std::int64_t>(audio().captured().size() / 2); }
    bool AudibleIn(std::int64_t from, std::int64_t to) {
        const auto& c = audio().captured();
        // Clamps both ends: a start before the first frame becomes 0, and frames not yet captured
        // count as silent.
        for (std::int64_t f = std::max<std::int64_t>(from, 0); f < to && f < Captured(); ++f) {
            // The capture interleaves two channels, so frame 3 is samples 6 and 7. Either channel
            // above the small threshold counts as audible.
            if (std::fabs(c[f * 2]) > 1e-4f || std::fabs(c[f * 2 + 1]) > 1e-4f) return true;
        }
        return false;
    }

    std::vector<std::string> favourites_;
    // Set by OpenTone. Tests that reach the player through a list must assign it themselves before
    // using the helpers.
    PlayView* player_ = nullptr;
};

TEST_F(PlayViewTest, SetupShowsTheSoundIdleWithTheBanner) {
    OpenTone(0.5, "Tone");
    EXPECT_EQ(player_->_title->text, "Tone");
    EXPECT_EQ(player_->_icon->sprite, Resources::Load<Sprite>("Sprites/Sounds/applause"));
    EXPECT_EQ(player_->_audio.get(), audio_) << "the main camera's source";
    EXPECT_FALSE(Playing());
    EXPECT_FALSE(audio_->loop);
    EXPECT_FALSE(player_->_toggleLoop->isOn);
    EXPECT_EQ(player_->_dropTimer->value, 0);
    EXPECT_EQ(player_->_iconFavour->sprite, player_->_spriteFavourOff);
    EXPECT_EQ(ads_->Count("banner-show"), 1);
    EXPECT_EQ(player_->_txtVolume->text, "100");
    // The message is evaluated only when the check fails, so problems_[0] is read only when an
    // element exists.
    EXPECT_TRUE(problems_.empty()) << problems_[0];
}

TEST_F(PlayViewTest, HoldingPlaysOnRepeatAndReleasingStops) {
    OpenTone(0.2);
    // Marks where the sound begins in the capture, so the later checks can separate the held
    // stretch from the released one.
    const std::int64_t before = Captured();
    Press(PlayButton());
    EXPECT_TRUE(Playing());
    EXPECT_TRUE(audio_->loop) << "it repeats while held";
    Advance(0.6);  // three times the clip
    EXPECT_TRUE(Playing());
    const std::int64_t held = Captured();
    // Looks only at the last two periods; the first pass alone would make a wider window audible.
    EXPECT_TRUE(AudibleIn(held - 2 * audio().periodFrames(), held)) << "still sounding after three passes";
    Release(PlayButton());
    EXPECT_FALSE(Playing());
    EXPECT_FALSE(player_->isloopPlaying);
    const std::int64_t released = Captured();
    Advance(0.3);
    EXPECT_TRUE(AudibleIn(before, released));
    // Skips one period after the release, since output already under way may still contain sound.
    EXPECT_FALSE(AudibleIn(released + audio().periodFrames(), Captured())) << "silent within one period";
}

// With loop on, a release normally leaves the sound running. The second press must not restart or
// stop it; its release is what ends playback and clears isloopPlaying.
TEST_F(PlayViewTest, WithLoopOnOneTapKeepsPlayingAndTheNextStops) {
    OpenTone(0.2);
    Tap(player_->_toggleLoop.get());
    ASSERT_TRUE(player_->_toggleLoop->isOn);
    TapPlay();
    EXPECT_TRUE(Playing());
    EXPECT_TRUE(player_->isloopPlaying);
    Advance(1.0);
    EXPECT_TRUE(Playing());
    Press(PlayButton());
    EXPECT_TRUE(Playing()) << "the next press does nothing";
    Release(PlayButton());
    EXPECT_FALSE(Playing());
    EXPECT_FALSE(player_->isloopPlaying);
}

TEST_F(PlayViewTest, TurningLoopOffLetsThePassEndWhileThePulseGoesOn) {
    OpenTone(0.5);
    Tap(player_->_toggleLoop.get());
    TapPlay();
    Advance(0.1);
    // Clears only the repeat flag of the source, so the clip runs on to its end.
    Tap(player_->_toggleLoop.get());
    EXPECT_FALSE(audio_->loop);
    EXPECT_TRUE(Playing()) << "the current pass finishes";
    // Together with the 0.1 s before, 0.7 s have passed, more than the 0.5 s clip needs.
    Advance(0.6);
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(runtime().tweens().IsTweening(player_->_rectIcon.get())) << "the pulse runs until a release";
    // The sound is already over here. The release in this tap is still needed to end the pulse and
    // bring the icon back to normal size.
    TapPlay();
    Advance(0.2);
    EXPECT_FLOAT_EQ(IconScale(), 1.0f);
}

TEST_F(PlayViewTest, PlayingPulsesTheIconAndRipplesTheRing) {
    OpenTone(2.0);
    Press(PlayButton());
    const double start = runtime().time().time - kStep;  // the press frame ran the first step
    float iconPeak = 1, ringScale = 1, ringAlpha = RingAlpha();
    bool pulseRestarted = false, ringGrows = true, ringFades = true;
    // Stops at 90 percent of the ripple's duration, because growth and fading are steady only
    // within a single ripple and would jump back at its restart.
    while (runtime().time().time - start < player_->_timeAnimRectMiddle * 0.9) {
        Frame();
        const double t = runtime().time().time - start;
        EXPECT_LE(IconScale(), 1.35f + 1e-4f);
        // The peak is taken from the first pulse only; the small margins keep a frame landing on
        // the boundary out of both checks.
        if (t < player_->_timeAnimIcon - 1e-6) iconPeak = std::max(iconPeak, IconScale());
        // Below 1.2 after the first pulse means the icon has left its 1.35 peak again.
        if (t > player_->_timeAnimIcon + 1e-6 && IconScale() < 1.2f) pulseRestarted = true;
        // Compares with the previous frame, so ringScale and ringAlpha may be updated only after
        // both comparisons.
        ringGrows = ringGrows && Ring()->localScale.x >= ringScale;
        ringFades = ringFades && RingAlpha() <= ringAlpha + 1e-6f;
        ringScale = Ring()->localScale.x;
        ringAlpha = RingAlpha();
    }
    EXPECT_NEAR(iconPeak, 1.35f, 0.02f) << "each pulse reaches 1.35 within its time";
    EXPECT_TRUE(pulseRestarted) << "the next pulse starts again from the normal size";
    EXPECT_TRUE(ringGrows);
    EXPECT_TRUE(ringFades);
    // Near the end of the ripple the ring must be well on its way to 3.5, and its opacity below
    // half of the 0.3 it starts with.
    EXPECT_GT(ringScale, 2.5f);
    EXPECT_LE(ringScale, 3.5f + 1e-4f);
    EXPECT_LT(ringAlpha, 0.15f);

    // Read before the release, since the check below is that stopping leaves the opacity alone
    // while both scales return to 1.
    const float alphaAtStop = RingAlpha();
    Release(PlayButton());
    Advance(0.15);
    EXPECT_FLOAT_EQ(IconScale(), 1.0f);
    EXPECT_FLOAT_EQ(Ring()->localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(RingAlpha(), alphaAtStop) << "the ring's opacity stays where the fade stopped";
    Press(PlayButton());
    EXPECT_NEAR(RingAlpha(), 0.3f, 0.02f) << "a new play starts the ripple from its colour";
}

TEST_F(PlayViewTest, ASixtySecondTimerCountsDownThenPlaysOnRepeat) {
    OpenTone(0.3);
    // Option 4 is the 60 second delay; the later tests use option 2, which is 30 seconds.
    player_->_dropTimer->SetValue(4);
    Frame();
    EXPECT_EQ(player_->_txtTimeCount->text, "01:00");
    Advance(0.15);
    EXPECT_FLOAT_EQ(PanelScale(), 1.0f);
    // With the 0.15 s above and the first frame, slightly more than one second has passed, leaving
    // just under 59.
    Advance(0.85);
    EXPECT_EQ(player_->_txtTimeCount->text, "00:59");
    std::string last;
    // The timer drops to -1 when it runs out, which ends the loop. The limit of 120 keeps a
    // countdown that never finishes from hanging the test.
    while (player_->_timer > 0 && runtime().time().time < 120) {
        last = player_->_txtTimeCount->text;
        Frame();
    }
    EXPECT_EQ(player_->_txtTimeCount->text, "00:00");
    // The last text before the end is already 00:00, because anything under half a second rounds
    // down.
    EXPECT_EQ(last, "00:00");
    EXPECT_TRUE(Playing());
    // Repeats although the loop toggle is off: the end of the timer sets the repeat on the source
    // itself.
    EXPECT_TRUE(audio_->loop);
    EXPECT_FALSE(player_->_toggleLoop->isOn);
    EXPECT_EQ(player_->_dropTimer->value, 0);
    EXPECT_FLOAT_EQ(player_->_timer, -1.0f);
    EXPECT_EQ(player_->_optionSelected, 0);
    Advance(1.0);
    EXPECT_TRUE(Playing()) << "it repeats until the play button is tapped";
    EXPECT_FLOAT_EQ(PanelScale(), 0.0f);
    TapPlay();
    EXPECT_FALSE(Playing());
}

TEST_F(PlayViewTest, OptionZeroDuringACountdownHidesThePanelAndCancels) {
    OpenTone();
    player_->_dropTimer->SetValue(2);
    Advance(3);
    player_->_dropTimer->SetValue(0);
    // A timer of -1 marks that no countdown is running.
    EXPECT_FLOAT_EQ(player_->_timer, -1.0f);
    EXPECT_EQ(player_->_optionSelected, 0);
    Advance(0.2);
    EXPECT_FLOAT_EQ(PanelScale(), 0.0f);
    // Goes beyond the 30 seconds of the cancelled option, so a countdown still alive would have
    // started the sound.
    Advance(40);
    EXPECT_FALSE(Playing());
}

TEST_F(PlayViewTest, AnotherDelayRestartsTheCountdownWithoutHidingThePanel) {
    OpenTone();
    player_->_dropTimer->SetValue(1);
    Advance(10);
    player_->_dropTimer->SetValue(2);
    EXPECT_FLOAT_EQ(player_->_timer, 30.0f);
    EXPECT_EQ(player_->_optionSelected, 2);
    Advance(0.2);
    EXPECT_FLOAT_EQ(PanelScale(), 1.0f);
    // Adds up to 29.7 s since the second choice, just short of its 30; the next half second
    // crosses it. Time counted from the first choice would have started the sound earlier.
    Advance(29.5);
    EXPECT_FALSE(Playing());
    Advance(0.5);
    EXPECT_TRUE(Playing());
}

// The shrinking from option 0 is still running when the new delay asks for the panel. The later
// request has to win, or the panel would end at scale 0 during a live countdown.
TEST_F(PlayViewTest, ADelayChosenWhileThePanelShrinksShowsItAgain) {
    OpenTone();
    player_->_dropTimer->SetValue(1);
    Advance(1);
    player_->_dropTimer->SetValue(0);
    Frame();
    // At full size, scale (1, 1, 1), the magnitude is about 1.73, so more than 1 means the
    // shrinking has barely begun.
    ASSERT_GT(player_->_tranTimeCout->localScale.Magnitude(), 1.0f)
        << "still large while it starts to shrink";
    player_->_dropTimer->SetValue(3);
    Advance(0.3);
    EXPECT_FLOAT_EQ(PanelScale(), 1.0f);
}

// Leaves with a loop, a pulse and a countdown all active. The second sound then checks the
// controls too, since a leftover toggle or timer would act on a sound the user has not started.
TEST_F(PlayViewTest, LeavingDuringALoopStopsEverythingAndTheNextSoundStartsIdle) {
    OpenTone(0.2);
    Tap(player_->_toggleLoop.get());
    TapPlay();
    player_->_dropTimer->SetValue(5);
    ASSERT_TRUE(Playing());
    Back();
    EXPECT_FALSE(Playing());
    EXPECT_FALSE(player_->isloopPlaying);
    EXPECT_FALSE(runtime().tweens().IsTweening(player_->_rectIcon.get()));
    EXPECT_FLOAT_EQ(IconScale(), 1.0f);
    EXPECT_EQ(views_->currentView(), start_);

    OpenTone(0.2, "Second");
    EXPECT_FALSE(player_->_toggleLoop->isOn);
    EXPECT_EQ(player_->_dropTimer->value, 0);
    EXPECT_FLOAT_EQ(player_->_timer, -1.0f);
    EXPECT_FALSE(audio_->loop);
    Advance(0.2);
    EXPECT_FLOAT_EQ(PanelScale(), 0.0f);
}

TEST_F(PlayViewTest, ATapWhileThePlayerFadesOutLeavesNothingPlaying) {
    OpenTone(0.2);
    Tap(player_->_toggleLoop.get());
    Tap(player_->_btnBack.get());
    TapPlay();  // the player is still on screen for 0.15 s
    // Confirms that the late tap did start a loop; without this, the checks below could pass
    // because nothing had ever played.
    ASSERT_TRUE(player_->isloopPlaying);
    Advance(0.3);
    // The player has to stop playback when it is finally hidden, since this loop began after the
    // back button was tapped.
    EXPECT_FALSE(player_->gameObject()->activeSelf());
    EXPECT_FALSE(Playing());
    EXPECT_FALSE(player_->isloopPlaying);
}

TEST_F(PlayViewTest, TheVolumeButtonsStepTheSliderAndTheSliderSetsTheSource) {
    OpenTone();
    Tap(player_->_btnVolumeUp.get());
    EXPECT_FLOAT_EQ(player_->_sliderVolume->value, 1.0f) << "clamped at the top";
    Tap(player_->_btnVolumeDown.get());
    // One step is 0.1, so two steps down from the full 1.0 give 0.8.
    Tap(player_->_btnVolumeDown.get());
    EXPECT_FLOAT_EQ(player_->_sliderVolume->value, 0.8f);
    EXPECT_FLOAT_EQ(audio_->volume, 0.8f);
    Frame();
    EXPECT_EQ(player_->_txtVolume->text, "80");
    player_->_sliderVolume->SetValue(0.35f);
    EXPECT_FLOAT_EQ(audio_->volume, 0.35f);
    // From 0.35 three steps reach 0.05, the fourth is clamped to 0 and the fifth must stay there.
    for (int i = 0; i < 5; ++i) Tap(player_->_btnVolumeDown.get());
    EXPECT_FLOAT_EQ(player_->_sliderVolume->value, 0.0f) << "clamped at the bottom";
    // Moves to 0.1, a value that is neither a limit nor the initial one, so that finding it again
    // after reopening proves it was kept.
    Tap(player_->_btnVolumeUp.get());
    Back();
    OpenTone(0.2, "Next");
    EXPECT_FLOAT_EQ(player_->_sliderVolume->value, 0.1f) << "kept from sound to sound";
    EXPECT_FLOAT_EQ(audio_->volume, 0.1f);
}

class FavouriteToggleTest : public PlayViewTest {};

// The entry joins the topic set by OpenTone with the sound's name. The second tap removes it
// again, and the icon follows each change.
TEST_F(FavouriteToggleTest, MarkingStoresTopicAndNameAndTwiceLeavesTheListAsItWas) {
    OpenTone(0.3, "Applause");
    Tap(player_->_btnFavour.get());
    EXPECT_EQ(StoredFavourites(), std::vector<std::string>{"Five|Applause"});
    EXPECT_EQ(player_->_iconFavour->sprite, player_->_spriteFavourOn);
    Tap(player_->_btnFavour.get());
    EXPECT_TRUE(StoredFavourites().empty());
    EXPECT_EQ(player_->_iconFavour->sprite, player_->_spriteFavourOff);
}

TEST_F(FavouriteToggleTest, AMemeSoundIsStoredUnderMeme) {
    Tap(start_->_btnMeme.get());
    Advance(0.3);
    auto* meme = static_cast<MemeContent*>(start_->_memeContent.get());
    Tap(meme->_parentContents->GetChild(0)->gameObject());
    Advance(0.3);
    // This player was opened from the list and not by OpenTone, so the fixture's pointer is still
    // null until it is set here.
    player_ = dynamic_cast<PlayView*>(views_->currentView());
    ASSERT_NE(player_, nullptr);
    Tap(player_->_btnFavour.get());
    EXPECT_EQ(StoredFavourites(), std::vector<std::string>{"Meme|" + meme->memeData->_topics[0].NameElement});
}

// Goes through the real category and overlay: child 0 is Air Horns and its child 1 is Triple
// Blast, so the stored topic comes from the tap on the category.
TEST_F(FavouriteToggleTest, ACategorySoundIsStoredUnderTheCategoryTitle) {
    auto* home = static_cast<HomeContent*>(start_->_homeContent.get());
    Tap(home->_parentContent->GetChild(0)->gameObject());
    Advance(0.3);
    Tap(home->_miniContent->_parentContent->GetChild(1)->gameObject());
    Advance(0.3);
    player_ = dynamic_cast<PlayView*>(views_->currentView());
    ASSERT_NE(player_, nullptr);
    Tap(player_->_btnFavour.get());
    EXPECT_EQ(StoredFavourites(), std::vector<std::string>{"Air Horns|Triple Blast"});
}

class MarkedFavouriteTest : public PlayViewTest {
  protected:
    // Filled in the constructor because SetUp, which runs after it, passes the list to Boot.
    MarkedFavouriteTest() { favourites_ = {"Five|Applause", "Meme|Oof"}; }
};

// Unmarking removes the entry and marking again appends it, so Applause moves from first to last.
// Only a list with another entry can show this change of order.
TEST_F(MarkedFavouriteTest, AMarkedSoundShowsTheHeartAndTwoTogglesMoveItToTheEnd) {
    OpenTone(0.3, "Applause");
    EXPECT_EQ(player_->_iconFavour->sprite, player_->_spriteFavourOn);
    Tap(player_->_btnFavour.get());
    EXPECT_EQ(StoredFavourites(), std::vector<std::string>{"Meme|Oof"});
    Tap(player_->_btnFavour.get());
    EXPECT_EQ(StoredFavourites(), (std::vector<std::string>{"Meme|Oof", "Five|Applause"}));
}

}  // namespace
