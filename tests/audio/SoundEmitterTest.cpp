/*
 * Exercises the game's static sound and vibration calls without a real device. The null audio back
 * end records the voices that are started and a recording haptics back end records the patterns
 * played, so a test acts through SoundEmitter or VibrationController, steps the runtime by hand
 * and then reads those records. The suites are aliases of one fixture, which resets the static
 * state before and after each test, because switches turned off by one test would otherwise reach
 * the next. Clip positions and one-shot counts follow from the number and length of the frames
 * stepped.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/RecordingHapticsBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/audio/SoundEmitter.h"
#include "game/audio/VibrationController.h"

using namespace engine;
using game::SoundEmitter;
using game::VibrationController;

namespace {

// The order matters: the controller test expects the recorder to hold these patterns in exactly
// this sequence.
constexpr HapticPattern kEveryPattern[] = {HapticPattern::Selection,   HapticPattern::Success,     HapticPattern::Warning,
                                           HapticPattern::Failure,     HapticPattern::LightImpact, HapticPattern::MediumImpact,
                                           HapticPattern::HeavyImpact, HapticPattern::RigidImpact, HapticPattern::SoftImpact};

// The sample count is the length times the mixer rate, so tests can reason about clips in seconds.
// The name is what the back end's records are matched against.
std::shared_ptr<AudioClip> EmitterClip(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(name, std::vector<float>(static_cast<size_t>(seconds * AudioClip::kMixerRate), 0.1f));
}

// Skips objects whose destruction is requested but not yet carried out. Without that, a player and
// its replacement made in the same frame would count as two.
int ObjectsNamed(const Runtime& rt, const std::string& name) {
    int count = 0;
    for (const auto& o : rt.Objects())
        if (o->Name() == name && !o->DestroyRequested()) ++count;
    return count;
}

class SoundFixture : public ::testing::Test {
protected:
    Runtime rt;
    // Must stay above the next field, whose initialiser reads the back end out of this system.
    std::shared_ptr<AudioSystem> audio = std::make_shared<AudioSystem>(AudioSettings{.forceNull = true});
    NullAudioBackend* null = audio->NullBackend();
    // Haptics owns the recorder; this pointer only observes it and must not be used after TearDown
    // has installed null.
    RecordingHapticsBackend* haptics = nullptr;

    void SetUp() override {
        SoundEmitter::Reset();
        // This flag is separate from the emitter's own switches, so it is restored by hand; one
        // test leaves it false.
        VibrationController::Vibrate = true;
        rt.AddSystem(audio);
        rt.RegisterScene(0, "Menu", [] { GameObject::Create("MenuRoot"); });
        rt.RegisterScene(1, "Race", [] { GameObject::Create("RaceRoot"); });
        auto recorder = std::make_unique<RecordingHapticsBackend>();
        // Taken before the move, since the unique_ptr is empty afterwards.
        haptics = recorder.get();
        Haptics::Install(std::move(recorder));
        // These are the only clips present at the start, so any other name counts as missing
        // unless a test registers it. At 20 s they are far longer than the music positions
        // checked, the highest being 1.5 s, so no loop wraps round.
        for (const char* name : {"MusicBG", "MusicBG_Light", "MusicBG_Heavy"})
            Resources::Register<AudioClip>(std::string("AudioClips/") + name, EmitterClip(name, 20));
    }
    void TearDown() override {
        // Objects go first, while the recorder is still installed: a VibrationController releases
        // the haptics back end when it is destroyed.
        rt.DestroyAll();
        SoundEmitter::Reset();
        VibrationController::Vibrate = true;
        Resources::Clear();
        Haptics::Install(nullptr);
    }
    // The default step of 0.25 s is exact in binary, so two frames add up to 0.5 s without
    // rounding.
    void Frames(int count, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) rt.Frame(dt);
    }
};

using SoundEmitterPlayers = SoundFixture;
using SoundEmitterMusic = SoundFixture;
using SoundEmitterEffects = SoundFixture;
using SoundEmitterHaptics = SoundFixture;
using VibrationControllerComponent = SoundFixture;

TEST_F(SoundEmitterPlayers, AreMadeOnFirstUseWithTheirSettingsAndOnlyOnce) {
    AudioSource* music = SoundEmitter::AS_MusicBackground();
    AudioSource* effects = SoundEmitter::AS_AudioClipSound();
    ASSERT_TRUE(music && effects);
    EXPECT_EQ(music->GetGameObject().Name(), "AudioSourceMusicBackground");
    EXPECT_TRUE(music->Loop());
    EXPECT_FALSE(music->PlayOnAwake());
    EXPECT_FLOAT_EQ(music->Volume(), 0.3f);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(music->GetGameObject().IsPersistent());

    EXPECT_EQ(effects->GetGameObject().Name(), "AudioSourceAudioClipSound");
    EXPECT_FALSE(effects->Loop());
    EXPECT_FLOAT_EQ(effects->Volume(), 1.0f);
    EXPECT_TRUE(effects->GetGameObject().IsPersistent());

    // Asking again must find the existing players; the object counts below would show a second one
    // made behind the same name.
    EXPECT_EQ(SoundEmitter::AS_MusicBackground(), music);
    EXPECT_EQ(SoundEmitter::AS_AudioClipSound(), effects);
    EXPECT_EQ(ObjectsNamed(rt, "AudioSourceMusicBackground"), 1);
    EXPECT_EQ(ObjectsNamed(rt, "AudioSourceAudioClipSound"), 1);
}

TEST_F(SoundEmitterPlayers, SurviveSceneLoadsAndAreMadeAgainOnceDestroyed) {
    rt.LoadScene(0);
    // The music starts before the scene change, so both the player object and its running voice
    // have to survive the load.
    SoundEmitter::PlayMusicBackground("MusicBG_Light");
    AudioSource* music = SoundEmitter::AS_MusicBackground();
    Frames(2);
    rt.LoadScene(1);
    Frames(1);
    EXPECT_EQ(SoundEmitter::AS_MusicBackground(), music);
    EXPECT_TRUE(music->IsPlaying()) << "the music goes on across the scene change";

    // Destroyed counts as absent at once, before the object is gone at the frame's end.
    struct Player {
        const char* name;
        // A plain function pointer to the emitter's accessor, so player.get() below calls the
        // emitter and may create the player.
        AudioSource* (*get)();
    };
    for (const Player& player : {Player{"AudioSourceMusicBackground", &SoundEmitter::AS_MusicBackground},
                                 Player{"AudioSourceAudioClipSound", &SoundEmitter::AS_AudioClipSound}}) {
        SCOPED_TRACE(player.name);
        AudioSource* before = player.get();
        // Destroy only requests removal. The old object still occupies its address until the frame
        // ends, so comparing it with the new pointer is meaningful; after the next frame it must
        // not be touched.
        Destroy(&before->GetGameObject());
        AudioSource* after = player.get();
        ASSERT_TRUE(after);
        EXPECT_NE(after, before);
        // Lets the old object really go. Its removal must not make the emitter forget the
        // replacement.
        Frames(1);
        EXPECT_EQ(player.get(), after);
        EXPECT_EQ(ObjectsNamed(rt, player.name), 1);
        EXPECT_TRUE(after->GetGameObject().IsPersistent());
    }
    // A replacement must get the same settings as the first player, not an AudioSource's defaults.
    EXPECT_FLOAT_EQ(SoundEmitter::AS_MusicBackground()->Volume(), 0.3f);
    EXPECT_TRUE(SoundEmitter::AS_MusicBackground()->Loop());
}

TEST_F(SoundEmitterMusic, StartHookPlaysTheMenuLoopOnceInTheFrameAfterTheFirst) {
    // Registered before the first scene load, so the whole start sequence runs with the hook in
    // place.
    game::RegisterSoundStartHook(rt);
    rt.LoadScene(0);
    Frames(1);
    EXPECT_TRUE(null->Plays().empty()) << "the first frame is not held back by the music";
    Frames(1);
    // Loading more scenes, the menu included, must not fire the hook again; the play count stays
    // at one after three further frames.
    rt.LoadScene(1);
    rt.LoadScene(0);
    Frames(3);
    ASSERT_EQ(null->Plays().size(), 1u);
    const NullAudioBackend::Record& play = null->Plays().front();
    EXPECT_EQ(play.clip, "MusicBG");
    EXPECT_EQ(play.sourceName, "AudioSourceMusicBackground");
    EXPECT_TRUE(play.loop);
    EXPECT_FLOAT_EQ(play.volume, 0.3f);
}

// The steps form one running story: each starts from the state the previous one left, so
// reordering or removing a step changes the expected values after it.
TEST_F(SoundEmitterMusic, SwitchPauseResumeAndNamedLoopsFollowTheRules) {
    struct Step {
        const char* what;
        std::function<void()> op;
        const char* clip; // the music player's clip afterwards ("": none)
        bool playing;
        size_t plays; // voices started so far
        float time;   // after two frames of 0.25 s
    };
    // The play count tells resuming from restarting. The named loop is paused at 0.5 s and resumed
    // to 1.0 s with the count still 2, whereas playing after a stop starts at zero again and
    // raises it to 3.
    const Step steps[] = {
        {"resume with no clip gives the menu loop", [] { SoundEmitter::PlayMusicBackground(); }, "MusicBG", true, 1, 0.5f},
        {"a named loop replaces it from the top", [] { SoundEmitter::PlayMusicBackground("MusicBG_Light"); }, "MusicBG_Light",
         true, 2, 0.5f},
        {"false pauses while music is on", [] { SoundEmitter::PlayMusicBackground(false); }, "MusicBG_Light", false, 2, 0.5f},
        {"with music off a named loop is dropped",
         [] {
             // The switch stays off for the next step too, until the step after that turns it on.
             SoundEmitter::IsPlayMusicBackground = false;
             SoundEmitter::PlayMusicBackground("MusicBG_Heavy");
         },
         "MusicBG_Light", false, 2, 0.5f},
        {"with music off resume does nothing", [] { SoundEmitter::PlayMusicBackground(true); }, "MusicBG_Light", false, 2, 0.5f},
        {"music back on resumes the same loop where it was",
         [] {
             SoundEmitter::IsPlayMusicBackground = true;
             SoundEmitter::PlayMusicBackground(true);
         },
         "MusicBG_Light", true, 2, 1.0f},
        {"resume while playing changes nothing", [] { SoundEmitter::PlayMusicBackground(true); }, "MusicBG_Light", true, 2, 1.5f},
        {"stop", [] { SoundEmitter::StopMusicBackground(); }, "MusicBG_Light", false, 2, 0.0f},
        {"resume after stop plays the kept loop from the top", [] { SoundEmitter::PlayMusicBackground(true); }, "MusicBG_Light",
         true, 3, 0.5f},
        {"a missing loop replaces the clip, so nothing plays", [] { SoundEmitter::PlayMusicBackground("NoSuchLoop"); }, "",
         false, 3, 0.0f},
        {"resume with the clip gone gives the menu loop again", [] { SoundEmitter::PlayMusicBackground(true); }, "MusicBG",
         true, 4, 0.5f},
    };
    // Opened before the loop, so that it catches the warning logged by the missing-loop step.
    LogCapture log;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.op();
        Frames(2);
        AudioSource* music = SoundEmitter::AS_MusicBackground();
        EXPECT_EQ(music->Clip() ? music->Clip()->Name() : "", step.clip);
        EXPECT_EQ(music->IsPlaying(), step.playing);
        EXPECT_EQ(null->Plays().size(), step.plays);
        EXPECT_NEAR(music->Time(), step.time, 1e-3f);
    }
    for (const auto& play : null->Plays()) EXPECT_TRUE(play.loop);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioClips/NoSuchLoop"));
}

TEST_F(SoundEmitterEffects, SwitchedOffTheyPlayNothingAndLoadNothing) {
    // No "button" clip exists, so any load at all would log the loader's warning.
    LogCapture log;
    SoundEmitter::IsPlayAudioClipSound = false;
    SoundEmitter::PlayAudioClipSound("button");
    // A clip handed over directly needs no loading, so this checks that the switch stops playback
    // as well as loading.
    SoundEmitter::PlayAudioClipSound(EmitterClip("Given", 0.5f));
    SoundEmitter::PlayButtonWaterSound();
    EXPECT_TRUE(null->Plays().empty());
    EXPECT_FALSE(log.Contains("AudioClips/"));

    // The same call with the switch on does log the warning, which shows that the silence above
    // came from the switch.
    SoundEmitter::IsPlayAudioClipSound = true;
    SoundEmitter::PlayAudioClipSound("button");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioClips/button"));
    EXPECT_TRUE(null->Plays().empty()) << "a missing clip plays nothing";
}

TEST_F(SoundEmitterEffects, FireOneShotsThatOverlapOnTheEffectsPlayer) {
    Resources::Register<AudioClip>("AudioClips/button", EmitterClip("button", 0.4f));
    SoundEmitter::PlayAudioClipSound("button");
    // Only 0.1 s of the 0.4 s clip has passed when the next two shots start, so all three are
    // still sounding when they are counted. A frame of 0.4 s or more would let the first one end.
    Frames(1, 0.1f);
    SoundEmitter::PlayAudioClipSound("button");
    SoundEmitter::PlayAudioClipSound(EmitterClip("Given", 0.4f));
    ASSERT_EQ(null->Plays().size(), 3u);
    for (const auto& play : null->Plays()) {
        EXPECT_TRUE(play.oneShot);
        EXPECT_EQ(play.sourceName, "AudioSourceAudioClipSound");
    }
    EXPECT_EQ(null->CountPlays("button"), 2u);
    EXPECT_EQ(SoundEmitter::AS_AudioClipSound()->OneShotCount(), 3u);
}

TEST_F(SoundEmitterEffects, WaterSoundIsLoadedOnceAndKeptWhileOtherEffectsLoadEachTime) {
    Resources::Register<AudioClip>("AudioClips/AudioWater", EmitterClip("FirstWater", 0.3f));
    SoundEmitter::PlayButtonWaterSound();
    // Replaces the clip under the same path. The differing clip names reveal which registration a
    // later play used.
    Resources::Register<AudioClip>("AudioClips/AudioWater", EmitterClip("SecondWater", 0.3f));
    SoundEmitter::PlayButtonWaterSound();
    // Loading by name fetches the path afresh and gets the second clip, while the water call just
    // above still plays the kept first one.
    SoundEmitter::PlayAudioClipSound("AudioWater");
    EXPECT_EQ(null->CountPlays("FirstWater"), 2u);
    EXPECT_EQ(null->CountPlays("SecondWater"), 1u);
}

TEST_F(SoundEmitterHaptics, EveryKindPlaysTheHeavyImpactAndNothingWhenOff) {
    for (HapticPattern kind : kEveryPattern) SoundEmitter::Haptic(kind);
    // The emitter ignores the kind asked for, so nine requests give nine heavy impacts. The round
    // brackets select the deque's count-and-value constructor.
    EXPECT_EQ(haptics->Played(), std::deque<HapticPattern>(std::size(kEveryPattern), HapticPattern::HeavyImpact));

    haptics->Clear();
    SoundEmitter::IsVibration = false;
    for (HapticPattern kind : kEveryPattern) SoundEmitter::Haptic(kind);
    EXPECT_TRUE(haptics->Played().empty());
}

TEST_F(VibrationControllerComponent, OneInstanceOpensTheBackEndAndReleasesItWhenDestroyed) {
    // Later counts are compared with this one, so any initialisation done during set-up does not
    // matter.
    const int initialisedBefore = haptics->InitializeCount();
    VibrationController* first = VibrationController::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(VibrationController::Instance(), first);
    EXPECT_EQ(first->GetGameObject().Name(), "VibrationController");
    EXPECT_EQ(haptics->InitializeCount(), initialisedBefore + 1);

    rt.LoadScene(0);
    rt.LoadScene(1);
    EXPECT_EQ(VibrationController::Instance(), first) << "kept across scene changes";
    EXPECT_EQ(haptics->ReleaseCount(), 0);

    Destroy(&first->GetGameObject());
    Frames(1);
    EXPECT_EQ(haptics->ReleaseCount(), 1);
    // Once the old instance is gone, asking again makes a new one, which opens the back end a
    // second time.
    VibrationController* second = VibrationController::Instance();
    ASSERT_TRUE(second);
    EXPECT_EQ(haptics->InitializeCount(), initialisedBefore + 2);
    EXPECT_EQ(ObjectsNamed(rt, "VibrationController"), 1);
}

TEST_F(VibrationControllerComponent, PlaysTheKindAskedForWhileVibrateIsOn) {
    VibrationController* controller = VibrationController::Instance();
    // Unlike SoundEmitter::Haptic, the component passes each kind through unchanged and in order.
    for (HapticPattern kind : kEveryPattern) controller->Haptic(kind);
    EXPECT_EQ(haptics->Played(), std::deque<HapticPattern>(std::begin(kEveryPattern), std::end(kEveryPattern)));

    haptics->Clear();
    VibrationController::Vibrate = false;
    controller->Haptic(HapticPattern::Failure);
    EXPECT_TRUE(haptics->Played().empty());
}

} // namespace
