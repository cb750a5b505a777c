#include "game/content/pictures/PictureBook.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Files.h"
#include "engine/render/PictureSlices.h"
#include "game/content/pictures/PictureCache.h"

namespace game {

namespace {

struct PictureEntry {
    std::string name;
    std::function<engine::Image()> paint; // the painter: the whole picture
    PictureOptions options;

    // The picture as stored: narrow where the options say it repeats.
    engine::Image PaintStored() const {
        engine::Image image = paint();
        if (options.repeatX <= 0 && options.repeatY <= 0) return image;
        return engine::CutSlices(image, engine::FindSlices(image, options.repeatX, options.repeatY));
    }

    std::mutex mutex;
    std::condition_variable idle;
    bool busy = false;                        // a thread is reading or painting it
    bool made = false;                        // the texture exists (main thread)
    int madeOrder = 0;                        // 1 for the first picture made, 2 for the next...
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
    std::atomic<bool> makeWhenRead{false};
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    // The first screen's read-ahead, by name: it may start before the pictures are added.
    struct Ahead {
        bool taken = false; // by a reader or by Get
        bool done = false;
        std::optional<engine::Image> image;
    };
    std::mutex aheadMutex;
    std::condition_variable aheadDone;
    std::vector<std::pair<std::string, Ahead>> ahead; // fixed once the readers start
    std::vector<std::thread> readers;
    std::atomic<int> painted{0}, fromCache{0}, repainted{0}, paintedInBackground{0}, readAhead{0}, made{0};

    ~PictureShelf() { Join(); }
    void Join() {
        stop = true;
        JoinReaders();
        for (std::thread& t : workers)
            if (t.joinable()) t.join();
        workers.clear();
        stop = false;
    }
    void JoinReaders() {
        for (std::thread& t : readers)
            if (t.joinable()) t.join();
        readers.clear();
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
    engine::Image image = entry.PaintStored();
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

constexpr const char* kFirstScreenList = "first-screen.list";
constexpr const char* kFirstScreenHeader = "motodrum first-screen pictures 1";
constexpr size_t kMaxFirstScreenBytes = 64 * 1024;

// Names in the list's order, or none when the list is not one of ours.
std::vector<std::string> ParseFirstScreenList(const std::string& text) {
    std::vector<std::string> names;
    size_t start = 0;
    bool header = true;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (header) {
            if (line != kFirstScreenHeader) return {};
            header = false;
            continue;
        }
        if (!line.empty()) names.push_back(std::move(line));
    }
    return names;
}

// Reads, last first, the listed pictures nobody has taken yet: the main thread asks
// for them in the list's order, so the two meet in the middle instead of waiting for
// each other at the front. Only good cache entries are kept.
void ReadAhead() {
    PictureShelf& shelf = Shelf();
    for (size_t i = shelf.ahead.size(); i-- > 0 && !shelf.stop;) {
        auto& [name, slot] = shelf.ahead[i];
        {
            std::lock_guard lock(shelf.aheadMutex);
            if (slot.taken) continue;
            slot.taken = true;
        }
        PictureCache::Entry cached = shelf.cache->Read(name);
        std::lock_guard lock(shelf.aheadMutex);
        if (cached.status == PictureCache::Status::Loaded) slot.image = std::move(cached.image);
        slot.done = true;
        shelf.aheadDone.notify_all();
    }
}

// The picture read ahead for `name`, waiting if a reader has it in hand; nothing when it
// was not listed, not read yet (the caller reads it) or not good.
std::optional<engine::Image> TakeReadAhead(const std::string& name) {
    PictureShelf& shelf = Shelf();
    std::unique_lock lock(shelf.aheadMutex);
    for (auto& entry : shelf.ahead) {
        if (entry.first != name) continue;
        auto& slot = entry.second; // a plain reference: clang 14 cannot capture a structured binding
        if (!slot.taken) {
            slot.taken = true; // the caller reads it itself
            return std::nullopt;
        }
        shelf.aheadDone.wait(lock, [&] { return slot.done; });
        std::optional<engine::Image> image = std::move(slot.image);
        slot.image.reset();
        return image;
    }
    return std::nullopt;
}

// Where a texture whose pixels were let go gets them back: the cache, else its painter.
std::function<engine::Image()> MadeAgain(PictureEntry& entry) {
    return [self = &entry] {
        engine::Image again = ReadOrPaint(*self);
        if (again.Empty()) engine::Log::Error("picture \"", self->name, "\" could not be made again");
        return again;
    };
}

// Listed for the read-ahead and not yet claimed: its pixels are (or will soon be) in memory.
bool ListedForReadAhead(const std::string& name) {
    PictureShelf& shelf = Shelf();
    std::lock_guard lock(shelf.aheadMutex);
    for (const auto& [listed, slot] : shelf.ahead)
        if (listed == name) return !slot.done || slot.image.has_value();
    return false;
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
    if (Shelf().makeWhenRead && !entry.held) {
        PictureEntry* self = &entry;
        auto texture = engine::Texture::CreateUnmade([self] { return ReadOrPaint(*self); }, entry.options.filter,
                                                     entry.options.wrap);
        texture->name = name;
        entry.texture = texture;
        entry.kept = texture; // headless: nothing would hold it, and it costs nothing until read
        entry.made = true;
        entry.madeOrder = ++Shelf().made;
        entry.idle.notify_all();
        return texture;
    }
    PictureShelf& shelf = Shelf();
    // A cached picture is read when its texture is first drawn, not when its screen is
    // built: a screen's pictures then pass through memory one at a time on their way
    // to the GPU instead of all at once. The first screen's pictures read ahead on
    // workers are taken as they are.
    if (!entry.held && shelf.cache && !shelf.cacheFull && !ListedForReadAhead(entry.name))
        if (const auto size = shelf.cache->PeekSize(entry.name)) {
            auto texture = engine::Texture::CreateFromSource(size->width, size->height, MadeAgain(entry),
                                                             entry.options.filter, entry.options.wrap);
            texture->name = name;
            texture->SetSlices(size->slices);
            entry.texture = texture;
            entry.kept = nullptr;
            entry.made = true;
            entry.madeOrder = ++shelf.made;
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
        if (std::optional<engine::Image> ahead = TakeReadAhead(name)) {
            ++Shelf().fromCache;
            ++Shelf().readAhead;
            image = std::move(*ahead);
        } else {
            image = ReadOrPaint(entry);
        }
        lock.lock();
        entry.busy = false;
    }
    auto texture = engine::Texture::Create(std::move(image), entry.options.filter, entry.options.wrap);
    texture->name = name;
    // With a cache the pixels can be read back, so the renderer may let them go after
    // upload, and the texture may go when no screen uses it.
    const bool readable = Shelf().cache && !Shelf().cacheFull;
    if (readable) texture->SetPixelSource(MadeAgain(entry));
    entry.texture = texture;
    entry.kept = readable ? nullptr : texture;
    entry.made = true;
    entry.madeOrder = ++Shelf().made;
    entry.idle.notify_all();
    return texture;
}

std::optional<engine::Image> PictureBook::PaintFresh(const std::string& name) {
    PictureEntry* entry = FindPicture(name);
    if (!entry) return std::nullopt;
    return entry->PaintStored();
}

std::optional<engine::Image> PictureBook::PaintWhole(const std::string& name) {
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
    shelf.JoinReaders();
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

void PictureBook::MakeWhenRead(bool on) { Shelf().makeWhenRead = on; }

void PictureBook::StopBackground() { Shelf().Join(); }

std::optional<std::filesystem::path> PictureBook::FirstScreenListPath() {
    PictureShelf& shelf = Shelf();
    if (!shelf.cache) return std::nullopt;
    return shelf.cache->Folder() / kFirstScreenList;
}

void PictureBook::ReadAheadFirstScreen(int threads) {
    PictureShelf& shelf = Shelf();
    const std::optional<std::filesystem::path> path = FirstScreenListPath();
    if (!path || threads <= 0 || !shelf.readers.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(*path, ec)) return; // a first launch: nothing to go on
    const std::uintmax_t size = std::filesystem::file_size(*path, ec);
    std::optional<std::string> text;
    if (!ec && size <= kMaxFirstScreenBytes) text = engine::Files::ReadAll(*path);
    const std::vector<std::string> names = text ? ParseFirstScreenList(*text) : std::vector<std::string>{};
    if (names.empty()) {
        engine::Log::Warning("picture cache: ", path->string(),
                             " is not a list of first-screen pictures; reading them as they are needed");
        return;
    }
    {
        std::lock_guard lock(shelf.aheadMutex);
        shelf.ahead.clear();
        for (const std::string& name : names) shelf.ahead.emplace_back(name, PictureShelf::Ahead{});
    }
    for (int i = 0; i < threads; ++i) shelf.readers.emplace_back(ReadAhead);
}

void PictureBook::FinishReadAhead() { Shelf().JoinReaders(); }

void PictureBook::NoteFirstScreen() {
    PictureShelf& shelf = Shelf();
    shelf.JoinReaders();
    {
        // What was read ahead for a screen that did not come is let go.
        std::lock_guard lock(shelf.aheadMutex);
        shelf.ahead.clear();
    }
    // In the order they were made, which is the order the next launch asks for them.
    std::vector<std::pair<int, std::string>> made;
    {
        std::lock_guard lock(shelf.mutex);
        for (auto& [name, entry] : shelf.entries) {
            std::lock_guard entryLock(entry->mutex);
            if (entry->made) made.emplace_back(entry->madeOrder, name);
        }
    }
    std::sort(made.begin(), made.end());
    std::string list = std::string(kFirstScreenHeader) + "\n";
    for (const auto& [order, name] : made) list += name + "\n";
    const std::optional<std::filesystem::path> path = FirstScreenListPath();
    if (!path || shelf.cacheFull) return;
    if (std::optional<std::string> old = engine::Files::ReadAll(*path); old && *old == list) return;
    std::error_code ec;
    std::filesystem::create_directories(path->parent_path(), ec);
    if (ec || !engine::Files::WriteAtomic(*path, list))
        engine::Log::Warning("picture cache: cannot write ", path->string(), "; the next launch reads pictures as needed");
}

std::vector<std::string> PictureBook::Names() {
    PictureShelf& shelf = Shelf();
    std::lock_guard lock(shelf.mutex);
    std::vector<std::string> names;
    for (const auto& [name, entry] : shelf.entries) names.push_back(name);
    return names;
}

PictureStats PictureBook::Stats() {
    PictureShelf& shelf = Shelf();
    return {shelf.painted, shelf.fromCache, shelf.repainted, shelf.paintedInBackground, shelf.readAhead};
}

} // namespace game
