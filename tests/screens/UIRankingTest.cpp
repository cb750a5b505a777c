// The standings column of the race screen: portraits and names by rider, rows
// moved to their riders' places every frame, the human's row set apart.
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "game/riders/CharacterInfo.h"
#include "game/screens/UIRanking.h"
#include "tests/race/RaceHudTestSupport.h"

using namespace race_test;
using game::GameCentral;

namespace {

class RankingColumn : public RaceHudScene {
protected:
    void SetUp() override {
        RaceHudScene::SetUp();
        // The column lives on the race panel and comes alive with it.
        hud->StartSpeedGame();
        hud->StartGameUI();
        ranking = Node("UIPlaying/UIRanking")->GetComponent<game::UIRanking>();
        ASSERT_NE(ranking, nullptr);
    }
    Vector2 RowAt(int rider) const { return ranking->rawImages[static_cast<size_t>(rider)]->AnchoredPosition(); }
    game::UIRanking* ranking = nullptr;
};

TEST_F(RankingColumn, ShowsEachRidersPortraitAndNameOnItsRow) {
    ASSERT_EQ(ranking->rawImages.size(), 6u);
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE("rider " + std::to_string(n));
        auto* portrait = ranking->RawImagePortrait[static_cast<size_t>(n)].Get();
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(portrait->texture, Resources::Load<Texture>("portrait" + std::to_string(n)));
        EXPECT_NE(portrait->texture, nullptr);
        EXPECT_EQ(ranking->TextPortrait[static_cast<size_t>(n)]->text, game::CharacterInfo::Instance().CharacterNames[static_cast<size_t>(n)]);
    }
    // The human's row stands out from the computer riders' rows.
    auto rowPicture = [&](int n) { return ranking->rawImages[static_cast<size_t>(n)]->GetGameObject().GetComponent<RawImage>()->texture; };
    for (int n = 2; n < 6; ++n) EXPECT_EQ(rowPicture(n), rowPicture(1));
    EXPECT_NE(rowPicture(0), rowPicture(1));
}

TEST_F(RankingColumn, RowsFollowTheirRidersPlacesEveryFrame) {
    std::vector<Vector2> slots;
    for (int n = 0; n < 6; ++n) slots.push_back(RowAt(n));
    ASSERT_EQ(ranking->rawImagesPosition, slots) << "the initial positions are the slots";
    for (size_t p = 1; p < slots.size(); ++p) EXPECT_LT(slots[p].y, slots[p - 1].y) << "place 1 on top";

    // Distances of riders 0..5, and the place each rider then holds.
    const struct {
        float z[6];
        int place[6];
    } cases[] = {
        {{50, 90, 80, 10, 20, 30}, {2, 0, 1, 5, 4, 3}}, // rider 0 third: row 0 in slot 2
        {{90, 80, 70, 60, 50, 40}, {0, 1, 2, 3, 4, 5}},
        {{10, 20, 30, 40, 50, 60}, {5, 4, 3, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        for (int n = 1; n < 6; ++n)
            if (!GameCentral::GetPlayer(n)) MakeRider(n, 0);
        for (int n = 0; n < 6; ++n) GameCentral::GetPlayer(n)->GetTransform().SetPosition({0, 0, c.z[n]});
        Frames(2);
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(RowAt(n), slots[static_cast<size_t>(c.place[n])]) << "rider " << n << " at z " << c.z[n];
    }
}

TEST_F(RankingColumn, KeepsItsRowsBeforeAnyStandingsExist) {
    GameCentral::ChangeGameState(game::GameState::Preparation); // no standings are computed on the grid
    GameCentral::RankAbsolute.clear();
    Node("UIPlaying")->SetActive(true);
    std::vector<Vector2> before;
    for (int n = 0; n < 6; ++n) before.push_back(RowAt(n));
    Frames(2);
    for (int n = 0; n < 6; ++n) EXPECT_EQ(RowAt(n), before[static_cast<size_t>(n)]);
}

} // namespace
