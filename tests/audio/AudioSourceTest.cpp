/*
 * Drives audio sources over the silent back end, with time advanced by hand in frames of 0.1 s
 * unless a test says otherwise. Calls go from the source through the audio system to the back end,
 * which records the starts it was given and holds the voices still in being. The tests compare the
 * source's own answers (playing, time, one-shot count) with those records, so a state kept right
 * on one side and lost on the other shows up. The audio system has to be added to the runtime
 * before a source can sound; the last test covers the case without it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// The samples are zeros, as the tests care about the length and not the sound. The frame count is
// the seconds times the mixer rate, cut to a whole number.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(name, std::vector<float>(static_cast<size_t>(seconds * AudioClip::kMixerRate)));
}

class AudioPlayback : public ::testing::Test {
protected:
    Runtime rt;
    // Forcing the silent back end keeps the results the same on machines with and without a sound
    // device.
    std::shared_ptr<AudioSystem> audio = std::make_shared<AudioSystem>(AudioSettings{.forceNull = true});
    // Borrowed from the audio system, and initialised from it, so this member has to stay declared
    // after it.
    NullAudioBackend* null = audio->NullBackend();
    GameObject* player = nullptr;
    AudioSource* source = nullptr;

    void SetUp() override {
        rt.AddSystem(audio);
        player = GameObject::Create("Player");
        source = player->AddComponent<AudioSource>();
    }
    // Registered clips are held statically, so without this one test's clip could still be found
    // by the next.
    void TearDown() override { Resources::Clear(); }
    // A count of 0 runs no frame, which lets a test look at the state straight after a call.
    void Frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) rt.Frame(dt);
    }
};

TEST_F(AudioPlayback, PauseHoldsThePlaceUnPauseResumesAndPlayRestarts) {
    ASSERT_TRUE(null);
    source->SetClip(Clip("Music", 10));
    struct Step {
        const char* what;
        std::function<void(AudioSource&)> op;
        int frames; // of 0.1 s after the call
        bool playing;
        float time;
    };
    // The steps form one sequence, each starting where the one before ended: 0.3 s after three
    // frames, still 0.3 s after two paused ones, 0.4 s after one more. Reordering or removing a
    // row changes the times expected below it.
    const Step steps[] = {
        {"Play", [](AudioSource& s) { s.Play(); }, 3, true, 0.3f},
        {"Pause", [](AudioSource& s) { s.Pause(); }, 2, false, 0.3f},
        {"UnPause", [](AudioSource& s) { s.UnPause(); }, 1, true, 0.4f},
        {"Pause again", [](AudioSource& s) { s.Pause(); }, 0, false, 0.4f},
        {"Play after Pause", [](AudioSource& s) { s.Play(); }, 1, true, 0.1f},
        {"Play while playing", [](AudioSource& s) { s.Play(); }, 0, true, 0.0f},
        {"Stop", [](AudioSource& s) { s.Stop(); }, 1, false, 0.0f},
        {"UnPause after Stop", [](AudioSource& s) { s.UnPause(); }, 1, false, 0.0f},
        {"Pause after Stop", [](AudioSource& s) { s.Pause(); }, 1, false, 0.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.op(*source);
        Frames(step.frames);
        EXPECT_EQ(source->IsPlaying(), step.playing);
        // Times are sums of 0.1f, which has no exact binary form, hence the tolerance.
        EXPECT_NEAR(source->Time(), step.time, 1e-4f);
    }
    // The three starts are Play, Play after Pause and Play while playing. UnPause carries on with
    // the voice it has, so it adds none.
    EXPECT_EQ(null->CountPlays("Music"), 3u); // each Play starts from the top
    EXPECT_TRUE(null->Voices().empty());
}

TEST_F(AudioPlayback, PausedVoiceIsPausedOnTheBackEnd) {
    source->SetClip(Clip("Music", 10));
    source->Play();
    source->Pause();
    // Asserted, not just expected, because the lines below dereference the first voice.
    ASSERT_EQ(null->Voices().size(), 1u);
    EXPECT_TRUE(null->Voices().begin()->second.paused);
    source->UnPause();
    EXPECT_FALSE(null->Voices().begin()->second.paused);
}

TEST_F(AudioPlayback, NonLoopingClipEndsByItselfAndLoopingDoesNot) {
    struct Case {
        bool loop;
        int frames; // of 0.1 s, for a 0.5 s clip
        bool playing;
        float time;
    };
    // The clip lasts 0.5 s. Without loop, five frames reach its end and the time falls back to 0;
    // with loop, five frames wrap to 0 and twelve (1.2 s) wrap twice, leaving 0.2 s.
    const Case cases[] = {{false, 4, true, 0.4f}, {false, 5, false, 0.0f}, {false, 9, false, 0.0f},
                          {true, 5, true, 0.0f},  {true, 12, true, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "loop " << c.loop << ", frames " << c.frames);
        source->SetClip(Clip(c.loop ? "Engine" : "Coin", 0.5f));
        source->SetLoop(c.loop);
        source->Play();
        Frames(c.frames);
        EXPECT_EQ(source->IsPlaying(), c.playing);
        EXPECT_NEAR(source->Time(), c.time, 1e-4f);
        EXPECT_EQ(null->Voices().size(), c.playing ? 1u : 0u);
        // A looping voice would otherwise still be sounding when the next case counts voices.
        source->Stop();
    }
    EXPECT_TRUE(null->Plays().back().loop);
}

TEST_F(AudioPlayback, OneShotsOverlapEachOtherAndTheClip) {
    source->SetClip(Clip("Music", 10));
    source->SetLoop(true);
    source->SetVolume(0.8f);
    source->Play();
    auto hit = Clip("Hit", 0.25f);
    source->PlayOneShot(hit);
    source->PlayOneShot(hit, 0.5f);
    source->PlayOneShot(Clip("Coin", 1), 0.25f);
    EXPECT_EQ(source->OneShotCount(), 3u);
    EXPECT_EQ(null->Voices().size(), 4u);

    ASSERT_EQ(null->Plays().size(), 4u);
    // Index 2 is the second hit, after the music and the full-volume hit. Its volume is the
    // source's times its own: 0.8 * 0.5 = 0.4.
    const auto& shot = null->Plays()[2];
    EXPECT_EQ(shot.clip, "Hit");
    EXPECT_EQ(shot.sourceName, "Player");
    EXPECT_EQ(shot.sourceId, source->InstanceId());
    EXPECT_TRUE(shot.oneShot);
    EXPECT_FALSE(shot.loop);
    EXPECT_FLOAT_EQ(shot.volume, 0.4f);
    EXPECT_FALSE(null->Plays()[0].oneShot);

    // Volume and mute reach what is already sounding.
    source->SetVolume(0.5f);
    // The shot keeps its own scale of 0.5, so the new source volume gives 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(null->Voice(shot.id)->volume, 0.25f);
    source->SetMute(true);
    EXPECT_FLOAT_EQ(null->Voice(shot.id)->volume, 0.0f);
    source->SetMute(false);

    // 0.3 s is past the 0.25 s hits but well within the 1 s coin.
    Frames(3);
    EXPECT_EQ(source->OneShotCount(), 1u); // the two hits are over, the coin goes on
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_EQ(source->OneShotCount(), 0u);
    EXPECT_TRUE(null->Voices().empty());
}

TEST_F(AudioPlayback, DisablingOrDestroyingTheSourceStopsEverything) {
    struct Case {
        const char* what;
        std::function<void(GameObject&, AudioSource&)> end;
        bool objectGone;
    };
    const Case cases[] = {
        {"component disabled", [](GameObject&, AudioSource& s) { s.SetEnabled(false); }, false},
        {"object deactivated", [](GameObject& o, AudioSource&) { o.SetActive(false); }, false},
        {"component destroyed", [](GameObject&, AudioSource& s) { Destroy(&s); }, false},
        {"object destroyed", [](GameObject& o, AudioSource&) { Destroy(&o); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* o = GameObject::Create("Rider");
        auto* s = o->AddComponent<AudioSource>();
        // The loop and the 1 s horn both outlast the single frame run below, so a count of 0 can't
        // come from a clip reaching its end.
        s->SetClip(Clip("Engine", 2));
        s->SetLoop(true);
        s->Play();
        s->PlayOneShot(Clip("Horn", 1));
        EXPECT_EQ(audio->ActiveVoiceCount(), 2u);
        c.end(*o, *s);
        Frames(1);
        EXPECT_EQ(audio->ActiveVoiceCount(), 0u);
        EXPECT_TRUE(null->Voices().empty());
        // In the last case the object is already destroyed and its pointer must not be used again;
        // the other cases still have one to remove.
        if (!c.objectGone) Destroy(o);
        Frames(1);
    }
}

TEST_F(AudioPlayback, DisabledSourceRefusesToPlay) {
    source->SetClip(Clip("Coin", 1));
    source->SetEnabled(false);
    LogCapture log;
    source->Play();
    source->PlayOneShot(Clip("Hit", 1));
    EXPECT_TRUE(null->Plays().empty());
    // One warning for Play and one for PlayOneShot, with the object's name in the text so the
    // source can be found.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Player\""));
}

TEST_F(AudioPlayback, PlayOnAwakePlaysOnEnable) {
    AudioSource* music = nullptr;
    {
        Runtime::AwakeBatch batch; // as a prefab builder sets fields before Awake
        music = GameObject::Create("Music")->AddComponent<AudioSource>();
        music->SetClip(Clip("Theme", 30));
        music->SetLoop(true);
        music->SetPlayOnAwake(true);
    }
    // No frame has run yet: the start came with the batch closing at the brace above.
    EXPECT_TRUE(music->IsPlaying());
    ASSERT_EQ(null->Plays().size(), 1u);
    EXPECT_EQ(null->Plays()[0].clip, "Theme");
    EXPECT_TRUE(null->Plays()[0].loop);
    // Enabling again counts as a new start, hence two plays of the theme below.
    music->GetGameObject().SetActive(false);
    music->GetGameObject().SetActive(true);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(null->CountPlays("Theme"), 2u);
}

TEST_F(AudioPlayback, MissingClipsWarnOnceAndLeaveTheSourceSilent) {
    Resources::Register<AudioClip>("AudioClips/Coin", Clip("Coin", 1));
    EXPECT_EQ(Resources::Load<AudioClip>("AudioClips/Coin")->Name(), "Coin");

    LogCapture log;
    auto missing = Resources::Load<AudioClip>("AudioClips/Nope");
    EXPECT_EQ(missing, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"AudioClips/Nope\""));
    // A failed load gives null, and handing that on to the source must be harmless: Play starts
    // nothing and PlayOneShot warns.
    source->SetClip(missing);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    source->PlayOneShot(missing);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PlayOneShot without a clip"));
    EXPECT_TRUE(null->Plays().empty());
}

// A plain test without the fixture, because the fixture's set-up adds the audio system.
TEST(AudioSystem, SourcesStaySilentWithoutAnAudioSystem) {
    Runtime rt;
    auto* s = GameObject::Create("Lonely")->AddComponent<AudioSource>();
    s->SetClip(Clip("Coin", 1));
    s->Play();
    s->PlayOneShot(Clip("Hit", 1));
    rt.Frame(0.1f);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->OneShotCount(), 0u);
}

} // namespace
