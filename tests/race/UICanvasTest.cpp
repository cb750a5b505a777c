// The race screen: results credits by finishing place and the video bonus, the
// results sequence's timeline, the cancel button's interstitial rule, the
// speedometer's jitter, the panels per phase and the diagnostic text.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "engine/core/Time.h"
#include "tests/platform/FailingPreferenceStore.h"
#include "tests/race/RaceHudTestSupport.h"

using namespace race_test;
using game::GameCentral;
using game::GameState;
using game::PlayerData;
using game::UICanvas;

namespace {

using RaceHudResults = RaceHudScene;

TEST_F(RaceHudResults, AWinCreditsTheRewardScaledByThePlaceAndTheVideoTriplesIt) {
    // At level 0 the win raises the level first, so the nominal reward is the level-1 one: 100 gold, 10 diamonds.
    const struct {
        // Zero-based, while the label counts from 1. Each place costs a tenth of the reward: place
        // 2 gets 100 x 0.8 = 80 gold and 10 x 0.8 = 8 diamonds.
        int place;
        int gold, diamonds;
    } cases[] = {{0, 100, 10}, {1, 90, 9}, {2, 80, 8}, {3, 70, 7}, {4, 60, 6}, {5, 50, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE("place " + std::to_string(c.place + 1));
        // Each case has to start from level 0 with nothing saved; otherwise the win would lift the
        // level past 1 and the amounts would no longer match the table.
        FreshProgress();
        // Past the line, so even sixth place is a win: the line decides between win and loss, the
        // place decides the amount.
        FinishRace(c.place, kFinishZ + 5);
        EXPECT_TRUE(hud->iswin);
        EXPECT_EQ(PlayerData::GameLevel(), 1);
        EXPECT_EQ(TextOf(hud->TextRank), "NO." + std::to_string(c.place + 1));
        EXPECT_EQ(TextOf(hud->TextGold), "+100") << "the label shows the nominal reward";
        EXPECT_EQ(TextOf(hud->TextDiamond), "+10");
        EXPECT_EQ(PlayerData::GoldCount(), c.gold);
        EXPECT_EQ(PlayerData::DiamondCount(), c.diamonds);
        EXPECT_TRUE(Shown("UIGameOver/Card/Win"));
        EXPECT_FALSE(Shown("UIGameOver/Card/Failed"));

        // The video triples what was credited and not the nominal amount on the label: second
        // place goes from 90 to 270 gold.
        hud->ADFinish(true);
        EXPECT_EQ(PlayerData::GoldCount(), 3 * c.gold);
        EXPECT_EQ(PlayerData::DiamondCount(), 3 * c.diamonds);
        EXPECT_EQ(GameCentral::CurrentGameState(), GameState::Preparation);
    }
    EXPECT_EQ(Plays("gameover"), 6u);
}

// The level, gold and diamonds of a race land in one commit: when it fails, none
// of them is credited, in storage or on screen.
TEST_F(RaceHudResults, ResultsThatCannotBeSavedCreditNothingAtAll) {
    const struct {
        const char* name;
        int place;
        float humanZ;
    } cases[] = {{"a win", 0, kFinishZ + 5}, {"a loss", 3, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto failedCommits = std::make_shared<int>(0);
        // The store is handed over to Prefs, so the count of failed commits is kept in a shared
        // integer that the test can still read.
        engine::Prefs::Install(std::make_unique<platform_test::CommitFailingStore>(failedCommits));
        // Values cached from the previous store must go, or the reads below would not reflect the
        // new one.
        PlayerData::ResetCache();
        engine::LogCapture log;
        FinishRace(c.place, c.humanZ);
        hud->ADFinish(true);
        EXPECT_GE(*failedCommits, 1);
        EXPECT_EQ(PlayerData::GameLevel(), 0);
        EXPECT_EQ(PlayerData::GoldCount(), 0);
        EXPECT_EQ(PlayerData::DiamondCount(), 0);
        // The reads above may be answered from the cache. After this reset they have to come from
        // the store, so both copies are checked.
        PlayerData::ResetCache();
        EXPECT_EQ(PlayerData::GameLevel() + PlayerData::GoldCount() + PlayerData::DiamondCount(), 0) << "stored";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not be saved"));
    }
}

TEST_F(RaceHudResults, ALossPaysAFifthOfTheGoldAndOneDiamondWhateverTheVideoAnswers) {
    const struct {
        int level;
        bool videoEarned;
        int gold, diamonds;
        // Read before the video answers, so it shows the plain amount even where the total ends up
        // tripled: "+14" on screen, 42 gold in the end.
        const char* goldLabel;
    } cases[] = {
        {0, true, 14 * 3, 3, "+14"},
        {0, false, 14, 1, "+14"},
        {3, true, 32 * 3, 3, "+32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.videoEarned ? ", video earned" : ", video closed early"));
        FreshProgress();
        // Three levels up, the same loss pays 32 gold in place of 14, while the diamonds stay at
        // 1.
        for (int i = 0; i < c.level; ++i) PlayerData::AddOneLevel();
        // Emptied for each case because the comparison below expects exactly one request.
        rewardedRequests.clear();
        FinishRace(3, 200);
        EXPECT_FALSE(hud->iswin);
        EXPECT_EQ(PlayerData::GameLevel(), c.level) << "no level for a loss";
        EXPECT_EQ(TextOf(hud->TextRank), "NO.4");
        EXPECT_EQ(TextOf(hud->TextGold), c.goldLabel);
        EXPECT_EQ(TextOf(hud->TextDiamond), "+1");
        EXPECT_TRUE(Shown("UIGameOver/Card/Failed"));
        EXPECT_FALSE(Shown("UIGameOver/Card/Win"));

        Tap("UIGameOver/Card/GameOverADButton");
        ASSERT_EQ(rewardedRequests, std::vector<std::string>{"GameOverAD"});
        ASSERT_TRUE(pendingReward);
        // Tapping the button only requests the video; this callback delivers the answer. False
        // leaves the 14 gold and 1 diamond already credited, true triples them.
        pendingReward(c.videoEarned);
        EXPECT_EQ(PlayerData::GoldCount(), c.gold);
        EXPECT_EQ(PlayerData::DiamondCount(), c.diamonds);
        EXPECT_EQ(GameCentral::CurrentGameState(), GameState::Preparation) << "either answer restarts";
        EXPECT_TRUE(Shown("LoadingOverlay"));
    }
}

TEST_F(RaceHudResults, TheHumanReachingTheLineDuringTheWindDownStillWinsAtTheFrozenPlace) {
    PlaceRiders(2, 380); // third, short of the line, when an AI rider finishes
    GameCentral::StartSpeedGame();
    Frames(1);
    // No rider is named. This call ends the race and freezes the place, here third, before the
    // human is moved.
    GameCentral::Finish(nullptr);
    HumanNode().SetPosition({0, 0, kFinishZ + 1}); // rolls over the line before the results read it
    // Long enough for the whole results sequence, whose last step, the cancel button, is up by 4.1
    // s in the timeline test below.
    Run(4.5f);
    EXPECT_TRUE(hud->iswin);
    EXPECT_EQ(TextOf(hud->TextRank), "NO.3");
    // The third-place share of the nominal 100. The late crossing turns the race into a win but
    // does not improve the place.
    EXPECT_EQ(PlayerData::GoldCount(), 80);
}

TEST_F(RaceHudResults, TheSequenceRevealsItsPanelsAndPopsTheVideoButtonOnSchedule) {
    hud->StartSpeedGame();
    // This call puts the racing panel on screen, where the first step of the timeline expects it.
    hud->StartGameUI();
    PlaceRiders(0, kFinishZ + 5);
    Frames(1);
    GameCentral::Finish(nullptr);
    Transform& button = Node("UIGameOver/Card/GameOverADButton")->GetTransform();

    // Seconds after the finish, and what the screen shows then.
    const struct {
        // Neighbouring steps bracket a change: the racing panel goes between 1.4 and 1.6 s, the
        // results come between 2.1 and 2.62 s, the cancel button between 4.0 and 4.1 s. The video
        // button overshoots to about 1.2, dips to 0.9 and settles at 1.
        float at;
        bool playing, playerData, gameOver, cancel;
        float buttonScale; // < 0: not checked
    } timeline[] = {
        {1.4f, true, false, false, false, 0},
        {1.6f, false, true, false, false, 0},
        {2.1f, false, true, false, false, 0},
        {2.62f, false, true, true, false, 1.2f},
        {2.77f, false, true, true, false, 0.9f},
        {2.9f, false, true, true, false, 1},
        {4.0f, false, true, true, false, 1},
        {4.1f, false, true, true, true, 1},
    };
    const float dt = 0.01f;
    float now = 0;
    for (const auto& step : timeline) {
        // Half a frame of slack keeps rounding in the summed time from adding or dropping a frame:
        // for 1.4 the loop runs 140 frames of 0.01 s and stops with now at about 1.4.
        while (now + dt * 0.5f < step.at) {
            Frames(1, dt);
            now += dt;
        }
        SCOPED_TRACE("at " + std::to_string(step.at) + " s");
        EXPECT_EQ(Shown("UIPlaying"), step.playing);
        EXPECT_EQ(Shown("UIPlayerData"), step.playerData);
        EXPECT_EQ(Shown("UIGameOver"), step.gameOver);
        EXPECT_EQ(Shown("UIGameOver/GameOverButtonCancel"), step.cancel);
        if (step.buttonScale >= 0) EXPECT_NEAR(button.LocalScale().x, step.buttonScale, 0.06f);
    }
    EXPECT_EQ(PlayerData::GoldCount(), 100) << "credited once";
}

TEST_F(RaceHudResults, ARestartDuringTheButtonPopLeavesTheGridClean) {
    FinishRace(0, kFinishZ + 5, 2.7f); // mid-pop: the cancel button is still to come
    Tap("UIGameOver/Card/GameOverADButton");
    ASSERT_TRUE(pendingReward);
    pendingReward(true);
    ASSERT_EQ(GameCentral::CurrentGameState(), GameState::Preparation);
    const int gold = PlayerData::GoldCount();
    // First place pays 100, tripled by the video.
    EXPECT_EQ(gold, 300);

    // Carries the time well past the 4.1 s at which the cut sequence would have shown the cancel
    // button, so a sequence still running would be noticed.
    Run(3);
    EXPECT_FALSE(Shown("UIGameOver/GameOverButtonCancel")) << "the cut sequence does not show it later";
    EXPECT_FLOAT_EQ(Node("UIGameOver/Card/GameOverADButton")->GetTransform().LocalScale().x, 0);
    EXPECT_TRUE(Shown("UIPreparation/StartButton"));

    // A second answer (a repeated callback, or one arriving after the restart) pays nothing.
    int restarts = 0;
    // Subscribed after the first restart, so that one is not counted and a second restart would
    // make this 1.
    auto counting = GameCentral::ActionGameStateChange.Subscribe([&](GameState s) { restarts += s == GameState::Preparation; });
    LogCapture log;
    hud->ADFinish(true);
    // Cancelling is the other way out of the results and must be ignored in the same way once they
    // are gone.
    hud->CancelButtonClick();
    EXPECT_EQ(PlayerData::GoldCount(), gold);
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no results on show"));
}

TEST_F(RaceHudResults, CancellingShowsTheInterstitialFromTheSecondCancelOfADay) {
    // Each press ends a race; the day is the local clock's day of the month.
    const struct {
        int day;
        bool video;
    } presses[] = {
        {5, false}, // the very first cancel ever
        {5, true},  // the second on the same day
        {5, true},
        {6, false}, // the first on a new day
        {6, true},
        {5, false}, // another day again, even an earlier date
    };
    // Also the expected stored count, which rises through all six presses and does not start over
    // with a new day. What matters for the video is whether the stored day equals today's: going
    // from 6 back to 5 counts as a new day.
    int n = 0;
    for (const auto& press : presses) {
        SCOPED_TRACE("press " + std::to_string(++n));
        today = press.day;
        FinishRace(1, kFinishZ + 5);
        ASSERT_TRUE(Shown("UIGameOver/GameOverButtonCancel"));
        // Emptied between the race and the tap, so that the size below counts requests made by the
        // cancel alone.
        fullscreenRequests.clear();
        Tap("UIGameOver/GameOverButtonCancel");
        EXPECT_EQ(fullscreenRequests.size(), press.video ? 1u : 0u);
        if (press.video) EXPECT_EQ(fullscreenRequests[0], "GameOverCancel");
        EXPECT_EQ(GameCentral::CurrentGameState(), GameState::Preparation);
        EXPECT_EQ(Prefs::GetInt(UICanvas::kCancelCountKey, -100), n);
        // The default of -100 matches no expected day, so a key that was not written fails here
        // instead of passing by chance.
        EXPECT_EQ(Prefs::GetInt(UICanvas::kDayKey, -100), press.day);
    }
    EXPECT_TRUE(rewardedRequests.empty());
}

TEST_F(RaceHudResults, APhaseShowsItsOwnPanels) {
    const auto check = [&](const char* when, bool prep, bool data, bool playing, bool ban, bool over) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Shown("UIPreparation"), prep);
        EXPECT_EQ(Shown("UIPlayerData"), data);
        EXPECT_EQ(Shown("UIPlaying"), playing);
        EXPECT_EQ(Shown("BanMove"), ban);
        EXPECT_EQ(Shown("UIGameOver"), over);
    };
    check("grid", true, true, false, false, false);
    EXPECT_FLOAT_EQ(Node("UIGameOver/Card/GameOverADButton")->GetTransform().LocalScale().x, 0);
    Tap("UIPreparation/StartButton");
    EXPECT_EQ(GameCentral::CurrentGameState(), GameState::Playing);
    // From the start until StartGameUI, BanMove is the only one of the five panels on show; the
    // racing panel then replaces it.
    check("start swoop", false, false, false, true, false);
    hud->StartGameUI();
    check("racing", false, false, true, false, false);
}

TEST_F(RaceHudResults, EnterOnTheGridPressesTheStartControl) {
    input->InjectKey(Key::Enter, true);
    Frames(1);
    // Released so that the next injection is a new press and not a key still held down.
    input->InjectKey(Key::Enter, false);
    EXPECT_EQ(GameCentral::CurrentGameState(), GameState::Playing);
    input->InjectKey(Key::Enter, true);
    Frames(1);
    EXPECT_EQ(GameCentral::CurrentGameState(), GameState::Playing) << "only on the grid";
}

using RaceHudSpeedometer = RaceHudScene;

TEST_F(RaceHudSpeedometer, ASteadySpeedFlickersByOneAtMostEveryHalfSecond) {
    humanEngine->CurrentSpeed = 20;
    PlaceRiders(0, 10);
    GameCentral::StartSpeedGame();
    std::set<int> seen;
    double lastChange = -1;
    int shown = -1, changes = 0;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        const int value = std::stoi(TextOf(hud->TextSpeed));
        EXPECT_EQ(hud->speedText, 216);
        seen.insert(value);
        // shown is -1 until the first frame is read and lastChange is -1 until the first change,
        // so the half second is measured between two changes and not from the start of the race.
        if (value != shown && shown >= 0) {
            if (lastChange >= 0) EXPECT_GE(Time::Now() - lastChange, 0.5) << "frame " << i;
            lastChange = Time::Now();
            ++changes;
        }
        shown = value;
    }
    // The set is ordered, so its ends are the lowest and highest value shown; both must stay
    // within one of the steady 216.
    EXPECT_EQ(*seen.begin() >= 215 && *seen.rbegin() <= 217, true) << *seen.begin() << ".." << *seen.rbegin();
    EXPECT_GE(changes, 3) << "the jitter is drawn again while the speed holds";
    EXPECT_GE(seen.size(), 2u);
}

TEST_F(RaceHudSpeedometer, AChangingSpeedShowsAtOnceAndKeepsItsJitter) {
    PlaceRiders(0, 10);
    GameCentral::StartSpeedGame();
    // Sets the jitter to a known value. Each step below changes the speed, so no new jitter is
    // drawn and the keep time stays at 0.
    hud->speedCompensation = 1;
    const struct {
        float speed;
        // Speed x 10.8 plus the jitter of 1: 12.5 gives 135 and shows 136. The jitter is added at
        // a standstill too, so 0 shows 1.
        int shown;
    } steps[] = {{10, 109}, {12.5f, 136}, {20, 217}, {0, 1}};
    for (const auto& s : steps) {
        humanEngine->CurrentSpeed = s.speed;
        Frames(1);
        EXPECT_EQ(TextOf(hud->TextSpeed), std::to_string(s.shown)) << "speed " << s.speed;
        EXPECT_FLOAT_EQ(hud->speedKeepTime, 0);
    }
}

using RaceHudText = RaceHudScene;

TEST_F(RaceHudText, DiagnosticLinesAppendAndTheTextIsEmptiedOncePastTheLimit) {
    GameCentral::ShowText("lap");
    EXPECT_EQ(TextOf(hud->TextAlert), "\nlap");
    // ShowText puts a newline before each text, so 999 characters add 1000 per call.
    const std::string chunk(999, 'x');
    for (int i = 0; i < 5; ++i) GameCentral::ShowText(chunk); // 5 + 5 x 1000 characters: past 5000
    // The call that crosses the limit still appends, so the text may stand above it for a while.
    // The next call empties it first and then adds its own line.
    EXPECT_GT(TextOf(hud->TextAlert).size(), UICanvas::kAlertTextLimit);
    GameCentral::ShowText("next");
    EXPECT_EQ(TextOf(hud->TextAlert), "\nnext");
}

TEST_F(RaceHudText, TheBackControlLoadsTheMenuWithoutTheClickOfTheInfoControls) {
    int loaded = -1;
    // This loader just records that scene 0 was asked for, so the test needs no real menu.
    rt.RegisterScene(0, "Menu", [&] { loaded = 0; });
    const struct {
        const char* control;
        std::function<void()> press;
        size_t clicks;
    } presses[] = {
        {"an info control", [&] { hud->VisibleAlertUI("UIAlertTapToDrive"); }, 1},
        {"the back control", [&] { Tap("UIPlayerData/BackButton"); }, 0},
    };
    for (const auto& p : presses) {
        // The play count carries over from one case to the next, so each case compares the
        // difference.
        const size_t before = Plays("button");
        p.press();
        Frames(1);
        EXPECT_EQ(Plays("button") - before, p.clicks) << p.control;
    }
    EXPECT_EQ(loaded, 0);
}

} // namespace
