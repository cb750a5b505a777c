#include "game/content/audio/AudioContent.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/App.h"
#include "game/content/audio/AudioClipCache.h"
#include "game/content/audio/MusicLoops.h"
#include "game/content/audio/SoundEffects.h"

namespace game {

namespace {

struct Recipe {
    AudioClipInfo info;
    std::function<std::vector<float>()> render;
};

// The frame counts are what each recipe renders (a test renders them all and
// compares): with them a clip can be registered before, or without, rendering it.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes{
        {{"MusicBG", true, 705600}, synth::MenuTheme},
        {{"MusicBG_Light", true, 940800}, synth::GridLoop},
        {{"MusicBG_Heavy", true, 1176000}, synth::RaceLoop},
        {{"button", false, 3969}, synth::ButtonClick},
        {{"adddaysignreward", false, 36824}, synth::RewardChime},
        {{"upgradelevel", false, 39690}, synth::UpgradeArpeggio},
        {{"gameover", false, 63945}, synth::WinFanfare},
        {{"speedup", false, 35280}, synth::SpeedWhoosh},
        {{"addpropbuff", false, 22050}, synth::PropPickUp},
        {{"adddebuffbubble", false, 37485}, synth::BubbleWobble},
        {{"adddebuffretard", false, 52920}, synth::SlowDownSigh},
        {{"colliderenter", false, 22050}, synth::CrashThud},
        {{"BookState", false, 13230}, synth::PageFlip},
        {{"AudioWater", false, 15435}, synth::WaterDrop},
    };
    return recipes;
}

const Recipe* Find(const std::string& name) {
    for (const Recipe& r : Recipes())
        if (r.info.name == name) return &r;
    return nullptr;
}

Pcm16 Quantise(const std::vector<float>& samples, int channels) {
    Pcm16 pcm;
    pcm.channels = channels;
    pcm.samples.resize(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.samples.begin(), [](float s) {
        const float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
    });
    return pcm;
}

// Kept 16-bit, as the cache and the mixer have them: one copy, shared with the mixer.
std::shared_ptr<engine::AudioClip> ToClip(const std::string& name, Pcm16 pcm) {
    return std::make_shared<engine::AudioClip>(engine::AudioClip::From16Bit(name, std::move(pcm.samples), pcm.channels));
}

Pcm16 Render(const Recipe& recipe) { return Quantise(recipe.render(), recipe.info.music ? 2 : 1); }

std::string ResourceName(const std::string& clip) { return "AudioClips/" + clip; }

} // namespace

const std::vector<AudioClipInfo>& AudioClipCatalogue() {
    static const std::vector<AudioClipInfo> catalogue = [] {
        std::vector<AudioClipInfo> out;
        for (const Recipe& r : Recipes()) out.push_back(r.info);
        return out;
    }();
    return catalogue;
}

AudioContentStats RegisterAudioContent(bool withDevice) {
    return RegisterAudioContent(engine::App::PersistentDataPath() / "cache" / "audio",
                                withDevice ? AudioLoading::OnFirstUse : AudioLoading::WhenHeard);
}

namespace {

bool Fits(const AudioClipCache::Entry& entry, const Recipe& recipe) {
    return entry.status == AudioClipCache::Status::Loaded && entry.pcm.channels == (recipe.info.music ? 2 : 1) &&
           entry.pcm.samples.size() == recipe.info.frames * static_cast<size_t>(entry.pcm.channels);
}

const char* WhyUnfit(const AudioClipCache::Entry& entry) {
    if (entry.status == AudioClipCache::Status::Missing) return "it is gone";
    if (entry.status == AudioClipCache::Status::Loaded) return "it has the wrong channel count or length";
    return nullptr;
}

// The clip's samples from its cache file, or rendered again (and the file rewritten)
// when the file is gone or refused; `warnWhenMissing` says whether a missing file is
// worth a warning (it was there at registration) or simply not made yet.
Pcm16 ReadOrRender(const std::filesystem::path& cacheFolder, size_t i, bool warnWhenMissing) {
    const AudioClipCache cache(cacheFolder, kAudioContentVersion);
    const Recipe& recipe = Recipes()[i];
    AudioClipCache::Entry entry = cache.Read(recipe.info.name);
    if (Fits(entry, recipe)) return std::move(entry.pcm);
    if (entry.status != AudioClipCache::Status::Missing || warnWhenMissing) {
        if (const char* why = WhyUnfit(entry)) entry.why = why;
        engine::Log::Warning("audio cache: ", cache.PathFor(recipe.info.name).string(), " is damaged (", entry.why,
                             "); rendering it again");
    }
    Pcm16 pcm = Render(recipe);
    if (!cache.Write(recipe.info.name, pcm))
        engine::Log::Warning("audio cache: ", recipe.info.name, " stays uncached; it will be rendered again next launch");
    return pcm;
}

// A clip with a cache file, read on its first Load.
std::shared_ptr<engine::AudioClip> LoadDeferredClip(const std::filesystem::path& cacheFolder, size_t i) {
    return ToClip(Recipes()[i].info.name, ReadOrRender(cacheFolder, i, true));
}

// A clip whose length is known now and whose samples are read or rendered only
// when a back end first reads them.
std::shared_ptr<engine::AudioClip> UnheardClip(const std::filesystem::path& cacheFolder, size_t i) {
    const Recipe& recipe = Recipes()[i];
    return std::make_shared<engine::AudioClip>(engine::AudioClip::From16BitWhenRead(
        recipe.info.name, recipe.info.frames, recipe.info.music ? 2 : 1,
        [cacheFolder, i] { return ReadOrRender(cacheFolder, i, false).samples; }));
}

// Music is seconds of stereo, a few MB a track, and one track plays at a time: it
// is let go when nothing plays it and read again when wanted. Effects stay once read.
void RegisterDeferred(const std::filesystem::path& cacheFolder, size_t i) {
    const std::string name = ResourceName(Recipes()[i].info.name);
    auto make = [cacheFolder, i] { return LoadDeferredClip(cacheFolder, i); };
    if (Recipes()[i].info.music)
        engine::Resources::RegisterLazyWhileUsed<engine::AudioClip>(name, make);
    else
        engine::Resources::RegisterLazy<engine::AudioClip>(name, make);
}

} // namespace

AudioContentStats RegisterAudioContent(const std::filesystem::path& cacheFolder, AudioLoading loading) {
    AudioContentStats stats;
    if (loading == AudioLoading::WhenHeard) {
        for (size_t i = 0; i < Recipes().size(); ++i)
            engine::Resources::Register<engine::AudioClip>(ResourceName(Recipes()[i].info.name),
                                                           UnheardClip(cacheFolder, i));
        stats.unheard = static_cast<int>(Recipes().size());
        engine::Log::Info("audio content: ", stats.unheard, " clips registered by length; their samples are made when played");
        return stats;
    }
    const AudioClipCache cache(cacheFolder, kAudioContentVersion);
    std::vector<Pcm16> clips(Recipes().size());
    std::vector<bool> deferred(Recipes().size(), false);
    std::vector<size_t> toRender;
    for (size_t i = 0; i < Recipes().size(); ++i) {
        const std::string& name = Recipes()[i].info.name;
        std::error_code ec;
        if (loading == AudioLoading::OnFirstUse && std::filesystem::is_regular_file(cache.PathFor(name), ec)) {
            RegisterDeferred(cacheFolder, i);
            deferred[i] = true;
            ++stats.deferred;
            continue;
        }
        AudioClipCache::Entry entry = cache.Read(name);
        if (Fits(entry, Recipes()[i])) {
            clips[i] = std::move(entry.pcm);
            ++stats.fromCache;
            continue;
        }
        if (entry.status != AudioClipCache::Status::Missing) {
            if (const char* why = WhyUnfit(entry)) entry.why = why;
            engine::Log::Warning("audio cache: ", cache.PathFor(name).string(), " is damaged (", entry.why,
                                 "); rendering it again");
            ++stats.repaired;
        }
        toRender.push_back(i);
    }

    // The clips are independent and the synthesis shares no state, so they render side by
    // side (on this thread instead when no thread can be had).
    std::vector<std::future<Pcm16>> jobs;
    for (size_t i : toRender)
        jobs.push_back(std::async(std::launch::async | std::launch::deferred, [i] { return Render(Recipes()[i]); }));
    for (size_t k = 0; k < toRender.size(); ++k) {
        const size_t i = toRender[k];
        clips[i] = jobs[k].get();
        ++stats.rendered;
        if (!cache.Write(Recipes()[i].info.name, clips[i])) {
            engine::Log::Warning("audio cache: ", Recipes()[i].info.name,
                                 " stays uncached; it will be rendered again next launch");
        } else if (loading == AudioLoading::OnFirstUse) {
            // On disk now: read back when first played, like a later launch does, rather
            // than every clip held in memory from the first launch on.
            clips[i] = Pcm16{};
            RegisterDeferred(cacheFolder, i);
            deferred[i] = true;
        }
    }
    std::vector<std::string> names;
    for (const AudioClipInfo& info : AudioClipCatalogue()) names.push_back(info.name);
    cache.RemoveStale(names);

    for (size_t i = 0; i < Recipes().size(); ++i) {
        if (deferred[i]) continue;
        const std::string& name = Recipes()[i].info.name;
        engine::Resources::Register<engine::AudioClip>(ResourceName(name), ToClip(name, std::move(clips[i])));
    }
    engine::Log::Info("audio content: ", stats.rendered, " clips rendered, ", stats.fromCache, " read from ",
                      cacheFolder.string(), ", ", stats.deferred, " left there until first played");
    return stats;
}

std::shared_ptr<engine::AudioClip> RenderAudioClip(const std::string& name) {
    const Recipe* recipe = Find(name);
    return recipe ? ToClip(name, Render(*recipe)) : nullptr;
}

} // namespace game
