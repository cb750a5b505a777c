/*
 * Checks how riders are ranked and when that ranking is refreshed. A table test hands distances
 * straight to Standings and inverts the result. The StandingsInRace tests place a human and five
 * riders, step frames and read what GameCentral then holds in its static members, so a moved rider
 * shows in the ranking only after a further frame in Playing.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/race/RaceTestSupport.h"

using namespace race_test;
using game::GameCentral;
using game::GameState;

namespace {

struct StandingsCase {
    const char* name;
    std::array<float, 6> distances;
    // rank maps place to rider and rankAbsolute maps rider to place. In "mixed field" rider 4
    // leads with 40, so rank[0] is 4 and rankAbsolute[4] is 0; riders 1 and 2 tie at 30 and keep
    // their index order.
    std::vector<int> rank;
    std::vector<int> rankAbsolute;
};

TEST(Standings, OrderRidersByDistanceWithTiesToTheLowerIndex) {
    const StandingsCase cases[] = {
        {"mixed field", {20, 30, 30, 5, 40, 10}, {4, 1, 2, 0, 5, 3}, {3, 1, 2, 5, 0, 4}},
        {"all level", {7, 7, 7, 7, 7, 7}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
        {"two share the lead", {1, 50, 2, 50, 3, 4}, {1, 3, 5, 4, 2, 0}, {5, 0, 4, 1, 3, 2}},
        {"reverse order", {0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {5, 4, 3, 2, 1, 0}},
        {"tie at the back", {-3, 9, -3, 8, 7, 6}, {1, 3, 4, 5, 0, 2}, {4, 0, 5, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> rank = GameCentral::Standings(c.distances);
        EXPECT_EQ(rank, c.rank);
        EXPECT_EQ(GameCentral::Inverse(rank), c.rankAbsolute);
    }
}

class StandingsInRace : public RaceScene {
protected:
    void SetUp() override {
        RaceScene::SetUp();
        MakeHuman(20);
        // Riders 1 to 5 take these in turn. With the human at 20 as rider 0 this is the "mixed
        // field" of the table above, so the same ranks are expected.
        const float z[] = {30, 30, 5, 40, 10};
        for (int i = 1; i < 6; ++i) MakeRider(i, z[i - 1]);
        RegisterChunkStandIns();
        GameCentral::Initialize();
    }
};

TEST_F(StandingsInRace, ComputedOnlyWhilePlayingAndFrozenAfterTheRace) {
    Frames(2);
    EXPECT_TRUE(GameCentral::Rank.empty()) << "absent before the first Playing frame";

    GameCentral::StartSpeedGame();
    Frames(1);
    EXPECT_EQ(GameCentral::Rank, (std::vector<int>{4, 1, 2, 0, 5, 3}));
    EXPECT_EQ(GameCentral::RankAbsolute, (std::vector<int>{3, 1, 2, 5, 0, 4}));

    // A snapshot taken by a reader stays as it was when the standings change.
    const std::vector<int> snapshot = GameCentral::Rank;
    GameCentral::GetPlayer(3)->GetTransform().SetPosition({0, 0, 100});
    Frames(1);
    EXPECT_EQ(GameCentral::Rank[0], 3);
    EXPECT_EQ(snapshot[0], 4);

    GameCentral::Finish(&GameCentral::GetPlayer(5)->GetGameObject());
    EXPECT_EQ(GameCentral::CurrentGameState(), GameState::GameOver);
    // At 500 the human would lead if the standings were still computed. The order that must remain
    // is the one after rider 3 jumped to 100.
    GameCentral::GetPlayer(0)->GetTransform().SetPosition({0, 0, 500});
    Frames(3);
    EXPECT_EQ(GameCentral::Rank, (std::vector<int>{3, 4, 1, 2, 0, 5})) << "frozen at the last Playing frame";
    EXPECT_FLOAT_EQ(GameCentral::distance[0], 20);
}

TEST_F(StandingsInRace, ARiderThatIsGoneKeepsItsLastDistance) {
    GameCentral::StartSpeedGame();
    Frames(1);
    // Rider 4 leads with 40. Once it is gone the ranking must go on using the stored distance,
    // since there is no transform left to read.
    Destroy(&GameCentral::GetPlayer(4)->GetGameObject());
    Frames(2);
    EXPECT_EQ(GameCentral::GetPlayer(4), nullptr);
    EXPECT_FLOAT_EQ(GameCentral::distance[4], 40);
    EXPECT_EQ(GameCentral::Rank[0], 4);
}

TEST_F(StandingsInRace, FinalStretchBeginsStrictlyBeyond300AndHoldsUntilPreparation) {
    GameCentral::StartSpeedGame();
    struct Step {
        float humanZ;
        bool terminal;
    };
    // The steps share one race and their order matters: 120 shows that the flag holds only because
    // 300.001 has raised it before.
    const Step steps[] = {{299.9f, false}, {300.0f, false}, {300.001f, true}, {120.0f, true}};
    for (const Step& s : steps) {
        HumanNode().SetPosition({0, 0, s.humanZ});
        Frames(1);
        EXPECT_EQ(GameCentral::Terminal, s.terminal) << "human at z = " << s.humanZ;
    }
    GameCentral::Restart();
    EXPECT_FALSE(GameCentral::Terminal);
    HumanNode().SetPosition({0, 0, 350});
    Frames(1);
    EXPECT_FALSE(GameCentral::Terminal) << "not raised outside Playing";
}

TEST_F(StandingsInRace, AnyRiderThroughTheFinishEndsTheRaceAndIsWinerComparesTheHumanWithTheLine) {
    GameObject* line = GameObject::Create("FinishPointCenter");
    line->GetTransform().SetPosition({0, 0, 398});
    GameCentral::FinishPointCenter = line;
    GameCentral::StartSpeedGame();
    std::vector<GameState> seen;
    auto sub = GameCentral::ActionGameStateChange.Subscribe([&](GameState s) { seen.push_back(s); });

    HumanNode().SetPosition({0, 0, 390});
    // Rider 2 ends the race while the human, at 390, is short of the line at 398. The cases below
    // move the human afterwards, and the answer follows the position; standing exactly on the line
    // is not a win.
    GameCentral::Finish(&GameCentral::GetPlayer(2)->GetGameObject());
    EXPECT_EQ(seen, std::vector<GameState>{GameState::GameOver});
    EXPECT_FALSE(GameCentral::IsWiner()) << "an AI rider finished first";

    const struct {
        float humanZ;
        bool winer;
    } cases[] = {{397.9f, false}, {398.0f, false}, {398.1f, true}};
    for (const auto& c : cases) {
        HumanNode().SetPosition({0, 0, c.humanZ});
        EXPECT_EQ(GameCentral::IsWiner(), c.winer) << c.humanZ;
    }
    Destroy(line);
    Frames(1);
    EXPECT_FALSE(GameCentral::IsWiner()) << "no finish line, no win";
}

} // namespace
