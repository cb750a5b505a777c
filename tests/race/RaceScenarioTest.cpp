// Whole races played headless by the autopilot with fixed seeds, checking the
// invariants of the track, the standings and the riders frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/App.h"
#include "engine/platform/Prefs.h"
#include "game/autoplay/Autopilot.h"
#include "game/autoplay/HeadlessRace.h"
#include "game/progress/PlayerData.h"
#include "game/props/BuffCreater.h"
#include "game/props/Buffer.h"
#include "game/race/GameCentral.h"
#include "game/race/SceneControl.h"
#include "game/riders/AIPlayer.h"
#include "game/riders/EngineBasic.h"
#include "game/riders/GamePlayer.h"

namespace {

using namespace engine;
using game::GameCentral;
using game::GameState;

constexpr int kMaxFrames = 60 * 200;

// Plays `races` races with the autopilot and checks every frame.
class RaceScenario : public ::testing::TestWithParam<std::uint64_t> {
protected:
    struct Outcome {
        std::vector<std::string> lines;
        std::uint64_t hash = 0;
        int propSwaps = 0, finishSwaps = 0, bareSwaps = 0, flyPickUps = 0, flyLaunches = 0;
    };

    static Outcome Play(std::uint64_t seed, int races) {
        LogCapture quiet; // missing alert templates and equipment warn on every race
        // A fresh player each run: the report line shows the gold in hand.
        Prefs::Install(nullptr);
        game::PlayerData::ResetCache();
        Outcome out;
        game::HeadlessRace race(seed);
        GameObject* host = GameObject::Create("Autopilot");
        host->MarkPersistent();
        auto* pilot = host->AddComponent<game::Autopilot>();
        pilot->races = races;
        pilot->output = [&out](const std::string& line) { out.lines.push_back(line); };

        std::vector<double> flyTakenAt;
        auto flyWatch = game::Buffer::ActionBuffTaken.Subscribe([&](game::Player* rider, game::BuffType type) {
            if (rider->PlayerIndex == 0 && type == game::BuffType::Fly) flyTakenAt.push_back(Time::Now());
        });

        Handle<GameObject> front;
        int terminalSwaps = 0;
        float lastZ = 0;
        std::vector<int> frozenRank;
        GameState lastState = GameState::Preparation;
        double liftedAt = -1;
        App::Install(nullptr); // a fresh app: the autopilot asks it to quit when done
        for (int frame = 0; frame < kMaxFrames && !App::QuitRequested(); ++frame) {
            const bool terminalBefore = GameCentral::Terminal;
            race.Frame();
            const GameState state = GameCentral::CurrentGameState();
            game::SceneControl* track = GameCentral::m_SceneControl();
            game::GamePlayer* human = GameCentral::m_GamePlayer();
            if (!track || !human) continue;
            const Vector3 humanAt = human->Node()->GetTransform().Position();

            if (state == GameState::Preparation) {
                front = track->nextNextLand;
                terminalSwaps = 0;
                lastZ = humanAt.z;
            }
            // A new front chunk: props outside the final stretch, the finish on its third swap.
            if (state == GameState::Playing && track->nextNextLand.Get() != front.Get()) {
                front = track->nextNextLand;
                const auto* spawner = front->GetComponent<game::BuffCreater>();
                // The track and the standings step in no fixed order: when the final stretch
                // began in this very frame, the builder's own count tells which it saw.
                const bool terminal = terminalBefore || (GameCentral::Terminal && track->creatFinish > terminalSwaps);
                const size_t props = spawner->buffs.size();
                if (!terminal || terminalSwaps < 2) {
                    EXPECT_EQ(props, 4u) << "seed " << seed << " frame " << frame;
                    EXPECT_FALSE(track->finishObject);
                    ++out.propSwaps;
                } else if (terminalSwaps == 2) {
                    EXPECT_EQ(props, 0u);
                    EXPECT_TRUE(track->finishObject);
                    if (track->finishObject) {
                        EXPECT_EQ(track->finishObject->GetTransform().Parent(), &front->GetTransform());
                    }
                    ++out.finishSwaps;
                } else {
                    EXPECT_EQ(props, 0u);
                    ++out.bareSwaps;
                }
                if (terminal) ++terminalSwaps;
            }
            // The human moves smoothly forward within a race.
            if (state == GameState::Playing || (state == GameState::GameOver && lastState != GameState::Preparation)) {
                const float dz = humanAt.z - lastZ;
                EXPECT_GE(dz, -1e-3f) << "seed " << seed << " frame " << frame;
                // Physics steps at 50 Hz under 60 frames a second: some frames carry two
                // steps of travel, at most 45 units a second (full power and a full boost).
                EXPECT_LE(dz, 2 * 45 * HeadlessRaceFrame()) << "seed " << seed << " frame " << frame;
            }
            lastZ = humanAt.z;
            EXPECT_GT(humanAt.y, -0.3f);
            // Nobody leaves the road, and the computer riders stay in their window.
            for (int i = 0; i < GameCentral::PlayerCount; ++i) {
                game::Player* rider = GameCentral::GetPlayer(i);
                if (!rider) {
                    ADD_FAILURE() << "rider " << i << " is gone";
                    continue;
                }
                EXPECT_LE(std::fabs(rider->Node()->GetTransform().Position().x), 4.0f + 1e-3f) << "rider " << i;
                if (auto* computer = dynamic_cast<game::AIPlayer*>(rider)) {
                    const float pivot = computer->TransformCenter->GetTransform().LocalEulerAngles().x;
                    EXPECT_GE(pivot, 22.5f - 1e-3f) << "rider " << i;
                    EXPECT_LE(pivot, 77.5f + 1e-3f) << "rider " << i;
                }
            }
            // The race ends for everyone with the standings of its last frame.
            if (state == GameState::GameOver) {
                if (lastState != GameState::GameOver) frozenRank = GameCentral::Rank;
                EXPECT_EQ(GameCentral::Rank, frozenRank);
                EXPECT_EQ(frozenRank.size(), 6u);
            }
            // A fly ramp lifts the human's body off the ground.
            if (!flyTakenAt.empty() && liftedAt < flyTakenAt.back() && humanAt.y > 0.3f) {
                liftedAt = Time::Now();
                ++out.flyLaunches;
            }
            lastState = state;
        }
        EXPECT_EQ(static_cast<int>(pilot->Records().size()), races) << "seed " << seed;
        EXPECT_TRUE(App::QuitRequested());
        App::Install(nullptr);
        out.hash = Hash(pilot->Records());
        out.flyPickUps = static_cast<int>(flyTakenAt.size());
        return out;
    }

    static float HeadlessRaceFrame() { return game::HeadlessRace::FrameTime; }

    // FNV-1a over the final state: every rider's pose and speed parts, the
    // standings and every race record.
    static std::uint64_t Hash(const std::vector<game::RaceRecord>& records) {
        std::uint64_t h = 1469598103934665603ull;
        auto mix = [&h](const void* data, size_t size) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
        };
        for (int i = 0; i < GameCentral::PlayerCount; ++i) {
            game::Player* rider = GameCentral::GetPlayer(i);
            if (!rider) continue;
            const Vector3 p = rider->Node()->GetTransform().Position();
            const float roll = rider->Roll();
            const game::EngineBasic* engine = rider->m_Engine.Get();
            const float parts[] = {p.x, p.y, p.z, roll, engine->CurrentSpeed, engine->buffSpeed, engine->debuffSpeed};
            mix(parts, sizeof parts);
        }
        for (int r : GameCentral::Rank) mix(&r, sizeof r);
        for (const game::RaceRecord& r : records) {
            mix(&r.winner, sizeof r.winner);
            mix(r.z.data(), sizeof(float) * r.z.size());
            mix(r.pickups.data(), sizeof(int) * r.pickups.size());
        }
        return h;
    }
};

TEST_P(RaceScenario, WholeRacesKeepTheTrackStandingsAndRidersInOrder) {
    const Outcome out = Play(GetParam(), 2);
    ASSERT_EQ(out.lines.size(), 3u); // two races and the summary
    const std::regex line(R"(race \d+: winner=[0-5] human_position=[1-6] time=\d+\.\d\d )"
                          R"(z=\[(-?\d+\.\d,){5}-?\d+\.\d\] )"
                          R"(pickups=\{Fly:\d+,SpeedUp:\d+,Bubble:\d+,Retard:\d+,Invincible:\d+\} hits=\d+ )"
                          R"(equips=\[back:(W\d+[RLE]?/L\d+|-),body:(B\d+[RLE]?/L\d+|-),front:(W\d+[RLE]?/L\d+|-)\] gold=\d+)");
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(std::regex_match(out.lines[static_cast<size_t>(i)], line)) << out.lines[static_cast<size_t>(i)];
    EXPECT_EQ(out.lines[2].rfind("summary: races=2 ", 0), 0u) << out.lines[2];
    EXPECT_EQ(out.finishSwaps, 2); // one finish per race
    EXPECT_GE(out.propSwaps, 2 * 7);
    // A ramp launches the human unless the last launch is still locked.
    if (out.flyPickUps > 0) {
        EXPECT_GE(out.flyLaunches, 1);
    }
    EXPECT_LE(out.flyLaunches, out.flyPickUps);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RaceScenario, ::testing::Values(1u, 2u, 3u));

TEST(RaceScenarioDeterminism, TheSameSeedGivesTheSameRaceTwiceInOneProcess) {
    struct Run : RaceScenario {
        static auto Go(std::uint64_t seed) { return Play(seed, 2); }
        void TestBody() override {}
    };
    const auto first = Run::Go(17);
    const auto second = Run::Go(17);
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.lines, second.lines);
    const auto other = Run::Go(18);
    EXPECT_NE(first.hash, other.hash);
}

} // namespace

namespace {

TEST(RaceScenarioControls, AFingerDragSteersTheHumansSimulatedBody) {
    LogCapture quiet;
    game::HeadlessRace race(4);
    race.RunSeconds(0.2f);
    GameCentral::StartSpeedGame();
    // The race screen blocks input until the camera's start move hands over the controls.
    race.RunSeconds(3);
    race.Input().InjectTouch(0, TouchAction::Down, {270, 300});
    race.RunSeconds(1);
    for (int i = 1; i <= 10; ++i) {
        race.Input().InjectTouch(0, TouchAction::Move, {270.0f + 10 * i, 300});
        race.Frame();
    }
    race.RunSeconds(0.2f);
    game::GamePlayer* human = GameCentral::m_GamePlayer();
    ASSERT_NE(human, nullptr);
    EXPECT_NEAR(human->Node()->GetTransform().Position().x, 1.0f, 1e-3f); // 100 pixels: one unit
    EXPECT_GT(human->Node()->GetTransform().Position().z, 15);
}

} // namespace

namespace {

TEST(RaceScenarioControls, TheHumansBodyRammingAComputerRiderFromBehindKnocksItBack) {
    LogCapture quiet;
    game::HeadlessRace race(4);
    race.RunSeconds(0.2f);
    GameCentral::StartSpeedGame();
    race.RunSeconds(1);
    auto* target = static_cast<game::AIPlayer*>(GameCentral::GetPlayer(3));
    game::GamePlayer* human = GameCentral::m_GamePlayer();
    // Right in front of the human, overlapping its body from behind.
    Transform& node = target->Node()->GetTransform();
    node.SetLocalPosition({human->Node()->GetTransform().Position().x, 0, 0});
    Transform& pivot = target->TransformCenter->GetTransform();
    pivot.SetLocalEulerAngles({45 + 1.2f / 2.2222f, 0, 0});
    int most = 0;
    for (int frame = 0; frame < 30; ++frame) {
        race.Frame();
        most = std::max(most, target->CollisionCount);
    }
    EXPECT_GE(most, 6);                           // one count per physics step of contact
    EXPECT_LT(target->m_Engine->debuffSpeed, -5); // knocked back on the seventh
    EXPECT_GT(std::fabs(node.LocalPosition().x - human->Node()->GetTransform().Position().x), 0.6f); // pushed aside
}

} // namespace
