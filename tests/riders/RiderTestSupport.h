// Shared set-up for the rider suites: a headless runtime with silent audio and a
// recording haptics back end, the race content, and the six riders of the race
// scene built as the scene builds them (without physics, the track or props, so
// engines move their riders directly).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/RecordingHapticsBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "game/audio/SoundEmitter.h"
#include "game/autoplay/HeadlessRace.h"
#include "game/race/GameCentral.h"
#include "game/riders/AIPlayer.h"
#include "game/riders/EngineAI.h"
#include "game/riders/EnginePower.h"
#include "game/riders/GamePlayer.h"
#include "game/scenes/RaceRiders.h"
#include "game/scenes/RaceScene.h"

namespace rider_test {

using namespace engine;
using game::AIPlayer;
using game::BuffType;
using game::GameCentral;
using game::GamePlayer;
using game::GameState;

constexpr float kDt = 1.0f / 60;

class RiderTest : public ::testing::Test {
protected:
    Runtime rt;
    std::shared_ptr<AudioSystem> audio = std::make_shared<AudioSystem>(AudioSettings{.forceNull = true});
    std::shared_ptr<InputSystem> input = std::make_shared<InputSystem>();
    RecordingHapticsBackend* haptics = nullptr;
    GamePlayer* human = nullptr;
    std::array<AIPlayer*, 6> ai{}; // by rider index; [0] unused

    void SetUp() override {
        GameCentral::Reset();
        game::SoundEmitter::Reset();
        rt.AddSystem(input);
        rt.AddSystem(audio);
        if (!Resources::HasPrefab("Character/Character_0")) game::RegisterRaceContent();
        game::HeadlessRace::RegisterSilentClips();
        auto recorder = std::make_unique<RecordingHapticsBackend>();
        haptics = recorder.get();
        Haptics::Install(std::move(recorder));
    }
    void TearDown() override {
        rt.DestroyAll();
        Haptics::Install(nullptr);
        GameCentral::Reset();
        game::SoundEmitter::Reset();
    }

    // The six riders; the first frame runs their start, which opens the grid.
    void BuildRiders() {
        {
            Runtime::AwakeBatch batch;
            human = game::BuildHumanRider();
            for (int i = 1; i <= 5; ++i) ai[static_cast<size_t>(i)] = game::BuildComputerRider(i);
        }
        Frames(1);
    }
    void StartRace() {
        GameCentral::StartSpeedGame();
        Frames(1);
    }

    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) rt.Frame(dt);
    }
    void Run(float seconds, float dt = kDt) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

    game::EnginePower& HumanEngine() const { return *static_cast<game::EnginePower*>(human->m_Engine.Get()); }
    static game::EngineAI& EngineOf(AIPlayer* rider) { return *static_cast<game::EngineAI*>(rider->m_Engine.Get()); }
    static Transform& NodeOf(game::Player* rider) { return rider->Node()->GetTransform(); }
    static Transform& PivotOf(AIPlayer* rider) { return rider->TransformCenter.Get()->GetTransform(); }

    size_t Plays(const std::string& clip) const { return audio->NullBackend()->CountPlays(clip); }
    size_t Pulses() const { return haptics->Played().size(); }
    // Effects of that name under the rider's motorbike model, not being destroyed.
    static int EffectsOn(game::Player* rider, const std::string& name) {
        int n = 0;
        for (Transform* child : rider->MototbikeMesh.Get()->GetTransform().Children())
            n += child->GetGameObject().Name() == name && !child->GetGameObject().DestroyRequested();
        return n;
    }
    // Standings as they would be after this frame's race step.
    static void Standings() { GameCentral::Tick(); }
};

} // namespace rider_test
