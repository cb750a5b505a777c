// Shared set-up for the race-core suites: a headless runtime with silent audio,
// GameCentral back at its start state, stand-in riders (a human that only
// carries its engine, plain riders at a chosen z) and the land prefabs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/audio/SoundEmitter.h"
#include "game/props/BuffCreater.h"
#include "game/props/BuffType.h"
#include "game/race/GameCentral.h"
#include "game/race/GameDrive.h"
#include "game/riders/EngineAI.h"
#include "game/riders/EnginePower.h"
#include "game/riders/GamePlayer.h"

namespace race_test {

using namespace engine;

constexpr float kDt = 1.0f / 60;

// The human rider without its touch control, models or start sequence: a node
// GameCentral finds as the human, driven by the EnginePower beside it.
class StandInHuman : public game::GamePlayer {
protected:
    void Awake() override {}
    void Start() override {}
    void Update() override {}
};

class RaceScene : public ::testing::Test {
protected:
    Runtime rt;
    std::shared_ptr<AudioSystem> audio = std::make_shared<AudioSystem>(AudioSettings{.forceNull = true});

    void SetUp() override {
        game::GameCentral::Reset();
        game::SoundEmitter::Reset();
        rt.AddSystem(audio);
        for (const char* clip : {"MusicBG", "MusicBG_Light", "MusicBG_Heavy", "speedup"})
            Resources::Register<AudioClip>(std::string("AudioClips/") + clip,
                                           std::make_shared<AudioClip>(clip, std::vector<float>(4410, 0.1f)));
    }
    void TearDown() override {
        rt.DestroyAll();
        game::GameCentral::Reset();
        game::SoundEmitter::Reset();
        Resources::Clear();
    }

    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) rt.Frame(dt);
    }
    // Frames of `dt` covering `seconds`.
    void Run(float seconds, float dt = kDt) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

    // A human at z with its engine; registered as rider 0.
    game::EnginePower* MakeHuman(float z = 0) {
        GameObject* o = GameObject::Create("Human");
        o->SetTag("Player");
        o->GetTransform().SetPosition({0, 0, z});
        auto* engine = o->AddComponent<game::EnginePower>();
        auto* human = o->AddComponent<StandInHuman>();
        human->PlayerIndex = 0;
        human->m_Engine = engine;
        game::GameCentral::SetPlayer(human, 0);
        return engine;
    }
    // A plain rider of the given index at z.
    game::Player* MakeRider(int index, float z) {
        GameObject* o = GameObject::Create("Rider" + std::to_string(index));
        o->SetTag("Player");
        o->GetTransform().SetPosition({0, 0, z});
        auto* rider = o->AddComponent<game::Player>();
        rider->PlayerIndex = index;
        game::GameCentral::SetPlayer(rider, index);
        return rider;
    }
    static Transform& HumanNode() { return *game::GameCentral::GetPlayerTransform(); }

    size_t Plays(const std::string& clip) const { return audio->NullBackend()->CountPlays(clip); }

    // Bare chunks "Land/City0".."Land/City5" with their prop spawner.
    static void RegisterChunkStandIns() {
        for (int i = 0; i < 6; ++i)
            Resources::RegisterPrefab("Land/City" + std::to_string(i), [i] {
                GameObject* o = GameObject::Create("Chunk" + std::to_string(i));
                o->AddComponent<game::BuffCreater>();
                return o;
            });
    }
    // Empty stand-ins for every prop the spawner makes, so chunks can be counted.
    static void RegisterPropStandIns() {
        for (int k = 0; k < game::kBuffTypeCount; ++k) {
            const std::string name = game::BuffResourceName(static_cast<game::BuffType>(k));
            Resources::RegisterPrefab(name, [name] { return GameObject::Create(name); });
        }
    }
};

} // namespace race_test
