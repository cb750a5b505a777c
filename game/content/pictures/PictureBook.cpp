#include "game/content/pictures/PictureBook.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/content/pictures/PictureCache.h"

namespace game {

namespace {

struct PictureEntry {
    std::string name;
    std::function<engine::Image()> paint;
    PictureOptions options;

    std::mutex mutex;
    std::condition_variable idle;
    bool busy = false;                        // a thread is reading or painting it
    bool made = false;                        // the texture exists (main thread)
    std::optional<engine::Image> held;        // painted by a worker but not cached
    // Main thread only. With a cache to read it back from, the texture lives as long
    // as a screen holds it (its GPU copy goes with it); without, it is kept.
    std::weak_ptr<engine::Texture> texture;
    std::shared_ptr<engine::Texture> kept;
};

struct PictureShelf {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<PictureEntry>> entries;
    std::optional<PictureCache> cache;
    std::atomic<bool> cacheFull{false};
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    std::atomic<int> painted{0}, fromCache{0}, repainted{0}, paintedInBackground{0};

    ~PictureShelf() { Join(); }
    void Join() {
        stop = true;
        for (std::thread& t : workers)
            if (t.joinable()) t.join();
        workers.clear();
        stop = false;
    }
};

PictureShelf& Shelf() {
    static PictureShelf shelf;
    return shelf;
}

PictureEntry* FindPicture(const std::string& name) {
    PictureShelf& shelf = Shelf();
    std::lock_guard lock(shelf.mutex);
    auto it = shelf.entries.find(name);
    return it == shelf.entries.end() ? nullptr : it->second.get();
}

// Paints the picture and keeps it in the cache; a disk that refuses it leaves the
// picture in memory, with one line for the whole run.
engine::Image PaintAndKeep(PictureEntry& entry, bool* cached) {
    PictureShelf& shelf = Shelf();
    engine::Image image = entry.paint();
    ++shelf.painted;
    *cached = false;
    if (shelf.cache && !shelf.cacheFull && !image.Empty()) {
        if (shelf.cache->Write(entry.name, image)) {
            *cached = true;
        } else if (!shelf.cacheFull.exchange(true)) {
            engine::Log::Warning("picture cache: cannot write ", shelf.cache->PathFor(entry.name).string(),
                                 "; painted pictures stay in memory for this run");
        }
    }
    return image;
}

// The cached picture when there is a good one, else a freshly painted one.
engine::Image ReadOrPaint(PictureEntry& entry) {
    PictureShelf& shelf = Shelf();
    if (shelf.cache) {
        PictureCache::Entry cached = shelf.cache->Read(entry.name);
        if (cached.status == PictureCache::Status::Loaded) {
            ++shelf.fromCache;
            return std::move(cached.image);
        }
        if (cached.status == PictureCache::Status::Damaged) {
            ++shelf.repainted;
            engine::Log::Warning("picture cache: ", shelf.cache->PathFor(entry.name).string(), " is refused (",
                                 cached.why, "); painting it again");
        }
    }
    bool cached = false;
    return PaintAndKeep(entry, &cached);
}

void PaintInBackground(std::vector<PictureEntry*> pending, std::atomic<size_t>* next) {
    PictureShelf& shelf = Shelf();
    for (size_t i = (*next)++; i < pending.size() && !shelf.stop; i = (*next)++) {
        PictureEntry& entry = *pending[i];
        {
            std::lock_guard lock(entry.mutex);
            if (entry.made || entry.busy || entry.held || shelf.cache->Has(entry.name)) continue;
            entry.busy = true;
        }
        bool cached = false;
        engine::Image image = PaintAndKeep(entry, &cached);
        ++shelf.paintedInBackground;
        std::lock_guard lock(entry.mutex);
        if (!cached) entry.held = std::move(image);
        entry.busy = false;
        entry.idle.notify_all();
    }
}

} // namespace

void PictureBook::Add(const std::string& name, std::function<engine::Image()> paint, PictureOptions options) {
    {
        PictureShelf& shelf = Shelf();
        std::lock_guard lock(shelf.mutex);
        auto& slot = shelf.entries[name];
        if (!slot) {
            slot = std::make_unique<PictureEntry>();
            slot->name = name;
            slot->paint = std::move(paint);
            slot->options = options;
        }
    }
    engine::Resources::RegisterLazyWhileUsed<engine::Texture>(name, [name] { return Get(name); });
}

std::shared_ptr<engine::Texture> PictureBook::Get(const std::string& name) {
    PictureEntry* found = FindPicture(name);
    if (!found) return nullptr;
    PictureEntry& entry = *found;
    std::unique_lock lock(entry.mutex);
    if (auto alive = entry.texture.lock()) return alive;
    entry.idle.wait(lock, [&] { return !entry.busy; });
    PictureShelf& shelf = Shelf();
    // A cached picture is read when its texture is first drawn, not when its screen is
    // built: a screen's pictures then pass through memory one at a time on their way
    // to the GPU instead of all at once.
    if (!entry.held && shelf.cache && !shelf.cacheFull)
        if (const auto size = shelf.cache->PeekSize(entry.name)) {
            PictureEntry* self = &entry;
            auto texture = engine::Texture::CreateFromSource(size->width, size->height, [self] {
                engine::Image again = ReadOrPaint(*self);
                if (again.Empty()) engine::Log::Error("picture \"", self->name, "\" could not be made again");
                return again;
            }, entry.options.filter, entry.options.wrap);
            texture->name = name;
            entry.texture = texture;
            entry.kept = nullptr;
            entry.made = true;
            entry.idle.notify_all();
            return texture;
        }
    engine::Image image;
    if (entry.held) {
        image = std::move(*entry.held);
        entry.held.reset();
    } else {
        entry.busy = true;
        lock.unlock();
        image = ReadOrPaint(entry);
        lock.lock();
        entry.busy = false;
    }
    auto texture = engine::Texture::Create(std::move(image), entry.options.filter, entry.options.wrap);
    texture->name = name;
    // With a cache the pixels can be read back, so the renderer may let them go after
    // upload, and the texture may go when no screen uses it.
    const bool readable = Shelf().cache && !Shelf().cacheFull;
    if (readable) {
        PictureEntry* self = &entry;
        texture->SetPixelSource([self] {
            engine::Image again = ReadOrPaint(*self);
            if (again.Empty()) engine::Log::Error("picture \"", self->name, "\" could not be made again");
            return again;
        });
    }
    entry.texture = texture;
    entry.kept = readable ? nullptr : texture;
    entry.made = true;
    entry.idle.notify_all();
    return texture;
}

std::optional<engine::Image> PictureBook::PaintFresh(const std::string& name) {
    PictureEntry* entry = FindPicture(name);
    if (!entry) return std::nullopt;
    return entry->paint();
}

void PictureBook::UseCache(std::optional<std::filesystem::path> folder) {
    PictureShelf& shelf = Shelf();
    shelf.Join();
    shelf.cacheFull = false;
    if (folder)
        shelf.cache.emplace(*folder, kPictureContentVersion);
    else
        shelf.cache.reset();
}

void PictureBook::PaintRestInBackground(int threads) {
    PictureShelf& shelf = Shelf();
    if (!shelf.cache || threads <= 0 || !shelf.workers.empty()) return;
    std::vector<PictureEntry*> pending;
    {
        std::lock_guard lock(shelf.mutex);
        for (auto& [name, entry] : shelf.entries)
            if (!entry->options.drawsText) pending.push_back(entry.get());
    }
    auto next = std::make_shared<std::atomic<size_t>>(0);
    for (int i = 0; i < threads; ++i)
        shelf.workers.emplace_back([pending, next, first = i == 0] {
            if (first) Shelf().cache->RemoveStale();
            PaintInBackground(pending, next.get());
        });
}

void PictureBook::StopBackground() { Shelf().Join(); }

std::vector<std::string> PictureBook::Names() {
    PictureShelf& shelf = Shelf();
    std::lock_guard lock(shelf.mutex);
    std::vector<std::string> names;
    for (const auto& [name, entry] : shelf.entries) names.push_back(name);
    return names;
}

PictureStats PictureBook::Stats() {
    PictureShelf& shelf = Shelf();
    return {shelf.painted, shelf.fromCache, shelf.repainted, shelf.paintedInBackground};
}

} // namespace game
