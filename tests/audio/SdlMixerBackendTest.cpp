#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(AudioSdlMixer, OpensTheDummyDeviceAndPlaysAShortClip) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    LogCapture log;
    Runtime rt;
    auto audio = std::make_shared<AudioSystem>();
    rt.AddSystem(audio);
    ASSERT_TRUE(audio->UsingDevice()) << "the dummy driver should always open";
    auto* mixer = dynamic_cast<SdlMixerBackend*>(&audio->Backend());
    ASSERT_TRUE(mixer);

    std::string why;
    EXPECT_FALSE(SdlMixerBackend::Open(8, &why)); // one mixer at a time
    EXPECT_NE(why.find("already open"), std::string::npos);

    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(Synth::Tone(Waveform::Sine, 440, 0.1f).Envelope({}).ToClip("Beep"));
    source->Play();
    source->PlayOneShot(Synth::Tone(Waveform::Square, 880, 0.05f).ToClip("Tick"), 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(mixer->CachedClipCount(), 2u);
    rt.Frame(0.05f);
    EXPECT_TRUE(source->IsPlaying());
    rt.Frame(0.06f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio->ActiveVoiceCount(), 0u);

    // Clips nobody holds any more (Tick ended, Beep replaced) leave the cache at the next start.
    source->SetClip(Synth::Silence(0.05f).ToClip("Gap"));
    source->Play();
    EXPECT_EQ(mixer->CachedClipCount(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// A clip made on read: a device reads it when it first sounds; the silent back end
// never does, yet its voice still ends after the clip's length.
TEST(AudioSdlMixer, ADeviceMakesAClipMadeOnReadTheSilentBackEndNever) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto unmade = [] {
        return std::make_shared<AudioClip>("Later", 4410, 1, [] { return Synth::Tone(Waveform::Sine, 440, 0.1f).Samples(); });
    };
    for (const bool device : {true, false}) {
        SCOPED_TRACE(device ? "device" : "silent");
        Runtime rt;
        auto audio = std::make_shared<AudioSystem>(AudioSettings{.forceNull = !device});
        rt.AddSystem(audio);
        ASSERT_EQ(audio->UsingDevice(), device);
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        const auto clip = unmade();
        source->SetClip(clip);
        source->Play();
        EXPECT_EQ(clip->HasSamples(), device);
        if (device) {
            float peak = 0;
            for (float s : clip->Samples()) peak = std::max(peak, std::abs(s));
            EXPECT_GT(peak, 0.5f) << "the tone itself, not silence";
        }
        rt.Frame(0.05f);
        EXPECT_TRUE(source->IsPlaying());
        rt.Frame(0.06f);
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(clip->HasSamples(), device);
    }
}

TEST(AudioSdlMixer, AudioSystemFallsBackToSilenceWhenNoDeviceOpens) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    AudioSystem audio;
    EXPECT_FALSE(audio.UsingDevice());
    EXPECT_TRUE(audio.NullBackend());
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "audio: no device"));

    AudioSystem forced(AudioSettings{.forceNull = true});
    EXPECT_FALSE(forced.UsingDevice());
}

// The game opens its device after the first frame: until then sound is silent, the
// clips are still made as for a device, and the music already started (a loop) must
// sound once the device is there; a one-shot from before stays silent but keeps its clock.
TEST(AudioSdlMixer, ADeviceOpenedLaterTakesOverTheLoopsStartedBeforeIt) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    LogCapture log;
    AudioSystem audio(AudioSettings{.openLater = true});
    EXPECT_TRUE(audio.NullBackend());
    EXPECT_TRUE(audio.DeviceExpected());

    const VoiceId music = audio.Start({.clip = Synth::Tone(Waveform::Sine, 220, 1.0f).ToClip("Loop"), .loop = true, .volume = 0.8f});
    const VoiceId paused = audio.Start({.clip = Synth::Tone(Waveform::Sine, 330, 1.0f).ToClip("Held"), .loop = true});
    audio.SetPaused(paused, true);
    const VoiceId tick = audio.Start({.clip = Synth::Tone(Waveform::Square, 880, 1.0f).ToClip("Tick")});
    audio.SetVolume(music, 0.5f);

    audio.OpenDevice();
    ASSERT_TRUE(audio.UsingDevice());
    auto* mixer = dynamic_cast<SdlMixerBackend*>(&audio.Backend());
    ASSERT_TRUE(mixer);
    EXPECT_TRUE(mixer->ChannelPlaying(music));
    EXPECT_TRUE(mixer->ChannelPlaying(paused)); // on a channel, held there
    EXPECT_TRUE(audio.IsPaused(paused));
    EXPECT_FALSE(mixer->ChannelPlaying(tick));
    EXPECT_TRUE(audio.IsActive(tick));

    audio.OpenDevice(); // only the first call opens
    EXPECT_EQ(&audio.Backend(), mixer);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST(AudioSdlMixer, ADeviceOpenedLaterThatFailsLeavesSoundSilent) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    AudioSystem audio(AudioSettings{.openLater = true});
    EXPECT_EQ(log.Count(LogLevel::Info), 0u); // nothing tried yet
    const VoiceId music = audio.Start({.clip = Synth::Tone(Waveform::Sine, 220, 0.5f).ToClip("Loop"), .loop = true});
    audio.OpenDevice();
    EXPECT_FALSE(audio.UsingDevice());
    EXPECT_FALSE(audio.DeviceExpected());
    EXPECT_TRUE(audio.IsActive(music));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "audio: no device"));

    AudioSystem forced(AudioSettings{.forceNull = true, .openLater = true});
    EXPECT_FALSE(forced.DeviceExpected());
}

} // namespace
