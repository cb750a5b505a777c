// Every picture the game paints in code, made when it is first needed rather than
// at launch. Each is registered under its name as a lazy texture resource, so
// registering is cheap and Resources::Load paints it (or reads it back from the
// picture cache in the data folder). After the first frame, worker threads paint
// the pictures not yet used into the cache, so later screens only read files.
//
// Threads: painters write into their own Image, which is pure CPU work; textures
// are made and uploaded on the main thread only. Pictures that draw text use the
// shared fonts, which belong to the main thread, and are never painted by workers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace game {

// Bump whenever a painter changes what it paints: cached pictures of another version
// are painted again.
constexpr std::uint32_t kPictureContentVersion = 2; // 2: large pictures stored narrow

struct PictureOptions {
    engine::TextureFilter filter = engine::TextureFilter::Linear;
    engine::TextureWrap wrap = engine::TextureWrap::Clamp;
    bool drawsText = false; // main thread only
    // Stored narrow where the painted picture repeats (engine/render/PictureSlices.h):
    // the span along x / y that may stand for its middle, 1 for a line stretched, n for
    // a period of n tiled, 0 to keep the axis whole. Where it does not repeat exactly
    // the picture is stored whole.
    int repeatX = 0, repeatY = 0;
};

struct PictureStats {
    int painted = 0;
    int fromCache = 0;
    int repainted = 0; // cache entries refused as damaged, stale or unreadable
    int paintedInBackground = 0;
    int readAhead = 0; // of fromCache: read by the first screen's workers
};

class PictureBook {
public:
    // Registers `name` as a texture resource made by `paint` on first use. The first
    // call for a name wins for the whole process; later calls (after a
    // Resources::Clear) only register it again.
    static void Add(const std::string& name, std::function<engine::Image()> paint, PictureOptions options = {});
    // The texture of a picture added earlier (painted or read now if need be); null if unknown.
    static std::shared_ptr<engine::Texture> Get(const std::string& name);
    // The picture as stored (narrow when it repeats), freshly painted, bypassing the cache.
    static std::optional<engine::Image> PaintFresh(const std::string& name);
    // What its painter paints, whole (tests compare the slices against it).
    static std::optional<engine::Image> PaintWhole(const std::string& name);

    // Where pictures are kept between launches; nullopt (the default) keeps none.
    static void UseCache(std::optional<std::filesystem::path> folder);
    // Paints every picture not in the cache yet on `threads` workers (main-thread
    // pictures excepted). No-op without a cache: there would be nowhere to keep them.
    static void PaintRestInBackground(int threads);
    // On (runs without a window): Get hands out textures that read or paint their
    // picture only when something reads its pixels or size, which nothing drawing
    // nothing may never do. Off by default.
    static void MakeWhenRead(bool on);
    // Stops and joins the workers (what they had not painted is painted on use).
    static void StopBackground();

    // The first screen's pictures, read ahead: NoteFirstScreen (after the first frame)
    // lists in the cache folder the pictures made so far; ReadAheadFirstScreen (once
    // the pictures are added, before the first scene is built) reads that list and the
    // cached pictures it names on `threads` workers, so the first frame finds them in
    // memory instead of reading them one by one. A list that is missing, damaged or
    // names unknown pictures reads ahead what it can and nothing else. Pictures read
    // ahead but not used by the first frame are let go by NoteFirstScreen.
    static void ReadAheadFirstScreen(int threads);
    static void NoteFirstScreen();
    // Waits until the read-ahead has read all it will; what it read stays for Get.
    static void FinishReadAhead();
    // The list's file in the cache folder (tests damage it).
    static std::optional<std::filesystem::path> FirstScreenListPath();

    static PictureStats Stats();
    // Every picture added so far, by name.
    static std::vector<std::string> Names();
};

} // namespace game
