// Pictures painted on first use and kept in the data folder: what a cache entry
// must be to be trusted, that registering paints nothing, that a second launch
// reads instead of painting, that a refused entry is painted again and replaced,
// and that a disk that refuses the cache leaves the game with its pictures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Files.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "game/content/pictures/PictureBook.h"
#include "game/content/pictures/PictureCache.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Only builds the path. The process id separates runs and the tag, here the test's name, separates
// tests within a run.
fs::path PictureTempFolder(const std::string& tag) {
    return fs::temp_directory_path() / ("motodrum-picture-test-" + std::to_string(::getpid()) + "-" + tag);
}

// The same arguments paint the same pixels, so a test can paint the expected picture again and
// compare.
Image SmallPicture(int w, int h, Color c) {
    Image image(w, h);
    Painter p(image);
    p.FillRoundedRect(1, 1, static_cast<float>(w) - 2, static_cast<float>(h) - 2, 3, c);
    return image;
}

// Sizes are compared first, so the byte comparison never runs past the end of b.
bool SamePixels(const Image& a, const Image& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Data(), a.Data() + a.ByteSize(), b.Data());
}

// The picture book is one shared object behind static calls, so its settings outlive a test. Each
// test gets a cache folder of its own, and TearDown puts the shared settings back.
class PictureBookTest : public ::testing::Test {
protected:
    // The folder is removed and not created, so a test that places a file by hand creates it
    // first.
    void SetUp() override {
        m_folder = PictureTempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        game::PictureBook::UseCache(m_folder);
    }
    // Background work is stopped before the cache is switched off and the folder deleted, since
    // workers write into that folder.
    void TearDown() override {
        game::PictureBook::MakeWhenRead(false);
        game::PictureBook::StopBackground();
        game::PictureBook::UseCache(std::nullopt);
        fs::remove_all(m_folder);
    }
    // A picture under a name no other test uses, counting its paintings.
    std::string AddCounted(const std::string& name, std::atomic<int>* paints, Color colour = Color::Hex(0x3380E6)) {
        // The test's name goes into the picture's name because the book remembers entries between
        // tests, and adding a known name again does not replace its painter.
        const std::string full = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/" + name;
        // The painter holds a pointer to the counter, so the picture must not be painted after the
        // test that owns the counter has ended. The counter is atomic because worker threads may
        // paint.
        game::PictureBook::Add(full, [paints, colour] {
            ++*paints;
            return SmallPicture(24, 16, colour);
        });
        return full;
    }
    fs::path m_folder;
};

// Starts from one good entry and spoils one thing at a time. Each case must be refused for its own
// reason, which also fixes the order of the checks: a wrong version is reported as such and not as
// a checksum that fails.
TEST(PictureCacheFile, RefusesEveryDamagedOrForeignEntry) {
    const Image picture = SmallPicture(12, 10, Color::Hex(0xE67A1F).WithAlpha(0.8f));
    const std::string good = game::EncodeCachedPicture(picture, 7);
    ASSERT_TRUE(game::DecodeCachedPicture(good, 7));
    EXPECT_TRUE(SamePixels(*game::DecodeCachedPicture(good, 7), picture));

    // Works on a copy, so the good bytes stay good for the next case.
    auto withByte = [&](size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    std::string flipped = good;
    // Five bytes from the end lies in the pixels, and the length and header stay right, so only
    // the checksum can notice.
    flipped[good.size() - 5] = static_cast<char>(flipped[good.size() - 5] ^ 0x10);
    std::string huge = good; // claims 65536 x 10 with the pixels of 12 x 10
    // A 1 in this byte adds 65536 to the stored width.
    huge[14] = 1;
    // 12 wide stored as 4 + a 4-pixel span + 4, standing for 20: as 24 it still fits.
    Image sliced = picture;
    // Along x: whole length 20, then a start of 4, a repeating span of 4 and an end of 4. The
    // stored 12 columns stand for 20 because the span is shown three times: 4 + 3 * 4 + 4.
    sliced.SetSlices(engine::PictureSlices{{20, 4, 4, 4}, {10, 10, 0, 0}});
    std::string longer = game::EncodeCachedPicture(sliced, 7);
    ASSERT_TRUE(game::DecodeCachedPicture(longer, 7));
    // With 24 the span would be shown four times, 4 + 4 * 4 + 4, which is still a valid layout.
    // Only the checksum can tell that the number was changed.
    longer[32] = 24;
    struct Case {
        const char* what;
        std::string bytes;
        // A piece of the expected reason, looked for inside the message that decoding gives back.
        const char* why;
    };
    const Case cases[] = {
        {"empty", "", "shorter than its header"},
        {"a header cut short", good.substr(0, 20), "shorter than its header"},
        {"not a picture file", std::string(64, 'x'), "not a picture cache file"},
        {"the format before slices", withByte(4, 1), "of another file format"},
        {"another content version", withByte(8, 8), "made by another content version"},
        {"a zero width", withByte(12, 0), "its size is out of range"},
        {"a size past any picture", huge, "its size is out of range"},
        {"pixels cut short", good.substr(0, good.size() - 4), "cut short or padded"},
        {"bytes added at the end", good + "xx", "cut short or padded"},
        {"a pixel byte flipped", flipped, "its checksum does not match"},
        {"a checksum byte flipped", withByte(24, static_cast<char>(good[24] ^ 1)), "its checksum does not match"},
        {"slices of another size", withByte(32, 13), "its slices do not fit its size"},
        {"a sliced picture's whole length changed (still fits)", longer, "its checksum does not match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(game::DecodeCachedPicture(c.bytes, 7, &why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

// A picture's name becomes a single file name. Different names must give different files, or one
// picture would be read in place of another.
TEST(PictureCacheFile, NamesWithSlashesStayInsideTheFolderAndDoNotCollide) {
    const game::PictureCache cache("/tmp/pictures", 3);
    EXPECT_EQ(cache.PathFor("Dialog/Glow").parent_path(), fs::path("/tmp/pictures"));
    // Slashes are encoded, so a name with parent steps cannot climb out of the folder.
    EXPECT_EQ(cache.PathFor("../../etc/x").parent_path(), fs::path("/tmp/pictures"));
    // Rules out replacing the slash by an underscore, which would make these two names the same.
    EXPECT_NE(cache.PathFor("A/B"), cache.PathFor("A_B"));
    // A percent sign in the name has to be encoded as well, or this name would equal the encoded
    // form of A/B.
    EXPECT_NE(cache.PathFor("A/B"), cache.PathFor("A%2FB"));
    // The slash becomes %2F and content version 3 becomes the .v3 before the extension.
    EXPECT_EQ(cache.PathFor("Menu/Shade").filename().string(), "Menu%2FShade.v3.pic");
}

TEST_F(PictureBookTest, RegisteringPaintsNothingAndTheFirstLoadPaintsOnce) {
    std::atomic<int> paints{0};
    const std::string name = AddCounted("Lazy", &paints);
    // Adding only stores the painter.
    EXPECT_EQ(paints, 0);
    EXPECT_TRUE(Resources::Has<Texture>(name));
    auto texture = Resources::Load<Texture>(name);
    ASSERT_TRUE(texture);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(texture->Width(), 24);
    EXPECT_EQ(texture->Height(), 16);
    // Loading again while the first texture is held gives the same object.
    EXPECT_EQ(Resources::Load<Texture>(name), texture);
    // Registered again after a clear (scenes re-register their content): the same picture, not painted again.
    game::PictureBook::Add(name, [] { return Image(1, 1); });
    // The second painter would have given a 1 x 1 image; the same texture coming back shows that
    // it was not used.
    EXPECT_EQ(game::PictureBook::Get(name), texture);
    EXPECT_EQ(paints, 1);
}

// Runs without a window: a loaded picture is painted only when its size or pixels
// are read, once, through the cache as usual; one nobody reads never is.
TEST_F(PictureBookTest, MadeWhenReadPaintsOnlyWhatIsReadAndOnlyOnce) {
    // The mode is set before the pictures are loaded, and TearDown switches it off again for the
    // other tests.
    game::PictureBook::MakeWhenRead(true);
    // One counter for each way of use: asked for its size, asked for its pixels, or only loaded.
    std::atomic<int> sizedPaints{0}, readPaints{0}, unreadPaints{0};
    const std::string sized = AddCounted("Sized", &sizedPaints);
    const std::string read = AddCounted("Read", &readPaints);
    const std::string unread = AddCounted("Unread", &unreadPaints);
    // The statistics run on across tests, so only the difference from here means anything.
    const game::PictureStats before = game::PictureBook::Stats();
    auto a = Resources::Load<Texture>(sized), b = Resources::Load<Texture>(read), c = Resources::Load<Texture>(unread);
    ASSERT_TRUE(a && b && c);
    // Loading gives a texture object for each picture, but none has content yet.
    EXPECT_FALSE(a->Made() || b->Made() || c->Made());
    EXPECT_EQ(sizedPaints + readPaints + unreadPaints, 0);
    EXPECT_FALSE(fs::exists(m_folder)) << "nothing written";

    // Asking for the width is enough to have the picture painted; the height just below must not
    // paint it a second time.
    EXPECT_EQ(a->Width(), 24);
    EXPECT_EQ(a->Height(), 16);
    EXPECT_TRUE(SamePixels(b->Pixels(), SmallPicture(24, 16, Color::Hex(0x3380E6))));
    EXPECT_EQ(b->Width(), 24);
    EXPECT_EQ(sizedPaints, 1);
    EXPECT_EQ(readPaints, 1);
    EXPECT_EQ(unreadPaints, 0);
    EXPECT_FALSE(c->Made());
    // The sized and the read picture; the third was never asked for anything.
    EXPECT_EQ(game::PictureBook::Stats().painted - before.painted, 2);
    const game::PictureCache cache(m_folder, game::kPictureContentVersion);
    EXPECT_TRUE(cache.Has(sized) && cache.Has(read));
    EXPECT_FALSE(cache.Has(unread));

    // Next launch, same mode: a cached picture is read back when read, not painted.
    std::atomic<int> nextPaints{0};
    const std::string next = sized + "-next-launch";
    // Copying the file under a new name plays the next launch, as the book already knows the old
    // name in this process.
    fs::copy_file(cache.PathFor(sized), cache.PathFor(next));
    game::PictureBook::Add(next, [&nextPaints] {
        ++nextPaints;
        return Image(1, 1);
    });
    auto warm = game::PictureBook::Get(next);
    // 16 comes from the cached file; the painter given here would have made it 1.
    EXPECT_EQ(warm->Height(), 16);
    EXPECT_EQ(nextPaints, 0);
}

TEST_F(PictureBookTest, ASecondLaunchReadsTheCacheInsteadOfPainting) {
    std::atomic<int> paints{0};
    const std::string name = AddCounted("Warm", &paints);
    auto first = game::PictureBook::Get(name);
    ASSERT_TRUE(first);
    // A copy, so the comparison at the end does not depend on the first texture.
    const Image painted = first->Pixels();
    ASSERT_TRUE(fs::exists(game::PictureCache(m_folder, game::kPictureContentVersion).PathFor(name)));

    // A new process is a new picture entry for the same file: painting it would count.
    std::atomic<int> secondPaints{0};
    const std::string again = name + "-next-launch";
    fs::copy_file(game::PictureCache(m_folder, game::kPictureContentVersion).PathFor(name),
                  game::PictureCache(m_folder, game::kPictureContentVersion).PathFor(again));
    // This painter gives a 1 x 1 image, so using it would show in the pixels as well as in the
    // counter.
    game::PictureBook::Add(again, [&secondPaints] {
        ++secondPaints;
        return Image(1, 1);
    });
    auto second = game::PictureBook::Get(again);
    ASSERT_TRUE(second);
    EXPECT_EQ(secondPaints, 0);
    EXPECT_TRUE(SamePixels(second->Pixels(), painted));
}

// Making a texture from a cached file takes only the size from the header. Damage in the pixels
// therefore stays unseen until the pixels are asked for, and is repaired then.
TEST_F(PictureBookTest, ACachedPictureIsReadWhenItsPixelsAreFirstNeededNotWhenItsTextureIsMade) {
    const game::PictureCache cache(m_folder, game::kPictureContentVersion);
    const Image stored = SmallPicture(24, 16, Color::Hex(0x44AA66)); // what the painter gives
    std::string flipped = game::EncodeCachedPicture(stored, game::kPictureContentVersion);
    // A byte within the pixels: the header still passes, so the fault shows up late.
    flipped[flipped.size() - 7] = static_cast<char>(flipped[flipped.size() - 7] ^ 0x20);
    struct Case {
        const char* what;
        std::string file;
        bool repainted; // the header passes; only reading the pixels finds the fault
    } cases[] = {
        {"intact", game::EncodeCachedPicture(stored, game::kPictureContentVersion), false},
        {"a pixel flipped", flipped, true},
    };
    fs::create_directories(m_folder);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<int> paints{0};
        const std::string name = AddCounted("Deferred" + std::to_string(index++), &paints, Color::Hex(0x44AA66));
        // The file is put in place after the picture was added and before it is fetched, so that
        // Get finds it.
        ASSERT_TRUE(Files::WriteAtomic(cache.PathFor(name), c.file));
        LogCapture log;
        const int readsBefore = game::PictureBook::Stats().fromCache;
        auto texture = game::PictureBook::Get(name);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->Width(), 24) << "the size comes from the file's header";
        EXPECT_EQ(texture->Height(), 16);
        EXPECT_FALSE(texture->HoldsPixels());
        // The fromCache count has not moved yet: reading the header does not count as reading the
        // picture.
        EXPECT_EQ(game::PictureBook::Stats().fromCache, readsBefore);
        EXPECT_EQ(paints, 0);

        const Image& pixels = texture->Pixels(); // what an upload asks for
        EXPECT_EQ(pixels.Width(), 24);
        EXPECT_EQ(paints, c.repainted ? 1 : 0);
        // Only the damaged entry may be logged, and the warning has to name its file.
        EXPECT_EQ(log.Contains(LogLevel::Warning, cache.PathFor(name).filename().string()), c.repainted);
        if (!c.repainted) EXPECT_TRUE(SamePixels(pixels, stored));
        // For the damaged case this means that the repainted picture was also written back.
        EXPECT_EQ(cache.Read(name).status, game::PictureCache::Status::Loaded) << "whole on disk afterwards";
    }
}

// The damage here is such that the entry is refused and the picture painted, once, in its place.
TEST_F(PictureBookTest, ARefusedEntryIsPaintedAgainLoggedAndReplaced) {
    const game::PictureCache cache(m_folder, game::kPictureContentVersion);
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        // Whether the entry on disk must be whole afterwards; not asked of the folder that stands
        // in the file's place.
        bool rewritten;
    };
    // Each call gives a damage step that holds its own copy of the bytes.
    auto write = [](std::string bytes) { return [bytes](const fs::path& p) { ASSERT_TRUE(Files::WriteAtomic(p, bytes)); }; };
    const Case cases[] = {
        {"garbage", write("not a picture at all"), true},
        {"another content version", write(game::EncodeCachedPicture(SmallPicture(24, 16, Color::White()), 9999)), true},
        {"cut short", write(game::EncodeCachedPicture(SmallPicture(24, 16, Color::White()), game::kPictureContentVersion).substr(0, 100)), true},
        {"larger than any picture", write(std::string(33u << 20, '\0')), true},
        {"a folder in its place", [](const fs::path& p) { fs::create_directories(p); }, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<int> paints{0};
        const std::string name = AddCounted("Damaged" + std::to_string(index++), &paints);
        const fs::path file = cache.PathFor(name);
        fs::create_directories(m_folder);
        c.damage(file);
        LogCapture log;
        auto texture = game::PictureBook::Get(name);
        ASSERT_TRUE(texture);
        EXPECT_EQ(paints, 1);
        EXPECT_EQ(texture->Width(), 24);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, file.filename().string()));
        if (c.rewritten) {
            // Reads the entry from disk again, so the comparison covers what was written and not
            // only what is in memory.
            const auto entry = cache.Read(name);
            EXPECT_EQ(entry.status, game::PictureCache::Status::Loaded) << entry.why;
            EXPECT_TRUE(SamePixels(entry.image, texture->Pixels()));
        }
    }
}

TEST_F(PictureBookTest, ACacheThatCannotBeWrittenLeavesThePicturesInMemoryWithOneLine) {
    // A file where the folder should be: every write fails, as on a full disk.
    fs::remove_all(m_folder);
    ASSERT_TRUE(Files::WriteAtomic(m_folder, "a file where the folder should be"));
    // Points the cache below that file, where no folder can be made.
    game::PictureBook::UseCache(m_folder / "pictures");
    LogCapture log;
    std::atomic<int> paints{0};
    const std::string a = AddCounted("FullA", &paints), b = AddCounted("FullB", &paints);
    // Both pictures are painted, and both try to write to the cache.
    auto ta = game::PictureBook::Get(a), tb = game::PictureBook::Get(b);
    ASSERT_TRUE(ta && tb);
    EXPECT_EQ(paints, 2);
    size_t lines = 0;
    for (const auto& line : log.Lines())
        if (line.text.find("picture cache: cannot write") != std::string::npos) ++lines;
    // Two writes failed but one line is logged, so a full disk does not fill the log with one
    // message for each picture.
    EXPECT_EQ(lines, 1u);
    // Nowhere to read them back from: the textures keep their pixels after upload.
    ta->ReleasePixelsAfterUpload();
    EXPECT_TRUE(ta->HoldsPixels());
    fs::remove(m_folder);
}

// After an upload the pixels leave memory while the size stays, and asking for them later brings
// them back from the cache file.
TEST_F(PictureBookTest, AnUploadedPictureLetsItsPixelsGoAndReadsThemBackWhenAsked) {
    std::atomic<int> paints{0};
    const std::string name = AddCounted("Released", &paints);
    auto texture = game::PictureBook::Get(name);
    ASSERT_TRUE(texture);
    // Copied before the release, as the texture's own pixels are about to go.
    const Image painted = texture->Pixels();
    texture->ReleasePixelsAfterUpload(); // what the renderer does after glTexImage2D
    EXPECT_FALSE(texture->HoldsPixels());
    EXPECT_EQ(texture->Width(), 24); // the size stays for layout
    EXPECT_TRUE(SamePixels(texture->Pixels(), painted)); // a new context or a reader gets them back
    EXPECT_EQ(paints, 1) << "read back from the cache, not painted again";
}

TEST_F(PictureBookTest, APictureNoScreenHoldsIsLetGoAndReadBackWhenWanted) {
    std::atomic<int> paints{0};
    const std::string name = AddCounted("LetGo", &paints);
    // Watches the texture without keeping it alive.
    std::weak_ptr<Texture> first;
    Image painted;
    {
        auto a = Resources::Load<Texture>(name);
        ASSERT_TRUE(a);
        EXPECT_EQ(Resources::Load<Texture>(name), a) << "one texture while a screen holds it";
        // Reading the pixels here takes a copy for the comparison after the texture is gone.
        painted = a->Pixels();
        first = a;
    }
    EXPECT_TRUE(first.expired()) << "neither the book nor the registry keeps it";
    auto again = Resources::Load<Texture>(name);
    ASSERT_TRUE(again);
    EXPECT_TRUE(SamePixels(again->Pixels(), painted));
    EXPECT_EQ(paints, 1) << "read back from the cache, not painted again";

    // With nowhere to read it back from, the book keeps what it painted.
    game::PictureBook::UseCache(std::nullopt);
    const std::string uncached = AddCounted("Kept", &paints);
    // The shared pointer returned by Get is gone after this statement; the texture lives on only
    // because the book holds it.
    std::weak_ptr<Texture> kept = game::PictureBook::Get(uncached);
    EXPECT_FALSE(kept.expired());
    EXPECT_EQ(game::PictureBook::Get(uncached), kept.lock());
    // One painting for the first picture and one for this one; the second Get added none.
    EXPECT_EQ(paints, 2);
}

// Pictures marked as drawing text are left to the thread that asks for them, and workers take only
// what has not been painted yet. How far the workers get depends on timing, so the checks hold for
// any number of finished pictures.
TEST_F(PictureBookTest, WorkersPaintTheRestIntoTheCacheButNotPicturesThatDrawText) {
    std::atomic<int> paints{0}, textPaints{0};
    const std::string used = AddCounted("UsedFirst", &paints);
    std::vector<std::string> rest;
    for (int i = 0; i < 6; ++i) rest.push_back(AddCounted("Rest" + std::to_string(i), &paints));
    const std::string text = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/Text";
    game::PictureBook::Add(text, [&textPaints] {
        ++textPaints;
        return Image(4, 4);
    }, {.drawsText = true});
    // Painted here first, so the workers have to pass it over.
    ASSERT_TRUE(game::PictureBook::Get(used));
    game::PictureBook::PaintRestInBackground(2);
    // Called right after the start. The counters are read only after this returns, when no worker
    // is painting any more.
    game::PictureBook::StopBackground();
    const game::PictureCache cache(m_folder, game::kPictureContentVersion);
    // Stopping may cut the pass short; whatever was painted is in the cache, whole.
    int cached = 0;
    for (const std::string& name : rest)
        if (cache.Has(name)) {
            ++cached;
            EXPECT_EQ(cache.Read(name).status, game::PictureCache::Status::Loaded);
        }
    // One for the picture used first plus one for each cached by a worker: a worker's painting
    // that did not reach the cache would break the sum.
    EXPECT_EQ(paints, 1 + cached);
    EXPECT_EQ(textPaints, 0);
    // Whatever the workers did not finish is painted now; the rest is read from the cache.
    for (const std::string& name : rest) ASSERT_TRUE(game::PictureBook::Get(name)) << name;
    // One used first plus the six others.
    EXPECT_EQ(paints, 7) << "each picture painted exactly once, by a worker or on use";
}

} // namespace

// The first screen's pictures: listed after the first frame in the order they were
// made, then read ahead by the next launch before they are even added.
TEST_F(PictureBookTest, TheFirstScreenIsListedAndTheNextLaunchReadsItAhead) {
    const game::PictureCache cache(m_folder, game::kPictureContentVersion);
    std::atomic<int> paints{0};
    const std::string a = AddCounted("FirstA", &paints), b = AddCounted("FirstB", &paints);
    const std::string unused = AddCounted("NotOnTheFirstScreen", &paints);
    // The picture added second is fetched first, so the list can be told apart from the order of
    // adding. The two initialisers of one declaration run from left to right.
    auto tb = game::PictureBook::Get(b), ta = game::PictureBook::Get(a);
    ASSERT_TRUE(ta && tb);
    // Writes the names of the pictures made so far to the list file.
    game::PictureBook::NoteFirstScreen();
    const auto listPath = game::PictureBook::FirstScreenListPath();
    ASSERT_TRUE(listPath);
    const std::optional<std::string> list = Files::ReadAll(*listPath);
    ASSERT_TRUE(list);
    // The line break is part of the search, so a longer name that merely begins with this one does
    // not match.
    const size_t atB = list->find(b + "\n"), atA = list->find(a + "\n");
    ASSERT_NE(atB, std::string::npos);
    ASSERT_NE(atA, std::string::npos);
    EXPECT_LT(atB, atA) << "in the order they were made";
    EXPECT_EQ(list->find(unused), std::string::npos);

    // The next launch: the same files under names of a new process, listed with one
    // name nobody adds. The read-ahead starts before the pictures are added.
    const std::string nextA = a + "-next", nextB = b + "-next";
    fs::copy_file(cache.PathFor(a), cache.PathFor(nextA));
    fs::copy_file(cache.PathFor(b), cache.PathFor(nextB));
    // The first line marks the file as a list of this kind and is kept, so the rewritten list is
    // accepted.
    const std::string header = list->substr(0, list->find('\n') + 1);
    ASSERT_TRUE(Files::WriteAtomic(*listPath, header + nextB + "\nNobodyAddsThis\n" + nextA + "\n"));
    const int aheadBefore = game::PictureBook::Stats().readAhead;
    // Begins before the pictures are added, so the names in the list are all it has to go by.
    game::PictureBook::ReadAheadFirstScreen(2);
    // Waits for the reading to end, because the files are deleted next.
    game::PictureBook::FinishReadAhead();
    // From memory now: the files can go.
    fs::remove(cache.PathFor(nextA));
    fs::remove(cache.PathFor(nextB));
    std::atomic<int> nextPaints{0};
    for (const std::string& name : {nextA, nextB})
        game::PictureBook::Add(name, [&nextPaints] {
            ++nextPaints;
            return Image(1, 1);
        });
    auto na = game::PictureBook::Get(nextA), nb = game::PictureBook::Get(nextB);
    ASSERT_TRUE(na && nb);
    EXPECT_EQ(nextPaints, 0);
    EXPECT_TRUE(SamePixels(na->Pixels(), ta->Pixels()));
    EXPECT_TRUE(SamePixels(nb->Pixels(), tb->Pixels()));
    // Three names were listed but only two count, as the third has no file.
    EXPECT_EQ(game::PictureBook::Stats().readAhead - aheadBefore, 2);
    game::PictureBook::NoteFirstScreen();
}

// The list only saves time. Whatever is wrong with it, the picture must still come from its cache
// file without being painted.
TEST_F(PictureBookTest, AFirstScreenListThatIsNotOneIsLoggedAndPicturesAreReadAsNeeded) {
    const game::PictureCache cache(m_folder, game::kPictureContentVersion);
    std::atomic<int> paints{0};
    const std::string name = AddCounted("Listed", &paints);
    ASSERT_TRUE(game::PictureBook::Get(name));
    game::PictureBook::NoteFirstScreen();
    const fs::path listPath = *game::PictureBook::FirstScreenListPath();
    struct Case {
        const char* what;
        std::function<void()> damage;
        // False only for the missing list, which is normal on a first launch.
        bool logged;
    };
    auto write = [&listPath](std::string text) {
        return [&listPath, text] { ASSERT_TRUE(Files::WriteAtomic(listPath, text)); };
    };
    const Case cases[] = {
        {"missing (a first launch)", [&listPath] { fs::remove(listPath); }, false},
        {"empty", write(""), true},
        {"another program's list", write("some other header\n" + name + "\n"), true},
        {"larger than any list", write("motodrum first-screen pictures 1\n" + std::string(70 * 1024, 'x')), true},
        {"a folder in its place", [&listPath] { fs::remove(listPath); fs::create_directories(listPath); }, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left behind, which may be a folder.
        fs::remove_all(listPath);
        c.damage();
        LogCapture log;
        game::PictureBook::ReadAheadFirstScreen(2);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "first-screen"), c.logged);
        // A new name for each case, since the book would otherwise hand back an entry it already
        // knows.
        const std::string next = name + "-launch" + std::to_string(index++);
        fs::copy_file(cache.PathFor(name), cache.PathFor(next));
        std::atomic<int> nextPaints{0};
        game::PictureBook::Add(next, [&nextPaints] {
            ++nextPaints;
            return Image(1, 1);
        });
        ASSERT_TRUE(game::PictureBook::Get(next));
        EXPECT_EQ(nextPaints, 0) << "read from the cache as before";
        game::PictureBook::NoteFirstScreen();
    }
}

namespace {

// A bar that repeats along x between rounded ends: stored as its ends and one column.
Image SlicedBar() {
    Image image(60, 20);
    Painter p(image);
    // The shape runs from x = 2 to 58 with corners of radius 6, and the colour changes only along
    // y. The columns from about 8 to 52 are therefore all alike, and one of them can stand for the
    // rest.
    p.FillRoundedRect(2, 2, 56, 16, 6, Paint::Linear({0, 2}, Color::Hex(0xFFCB4C), {0, 18}, Color::Hex(0xFF8A1F)));
    return image;
}

} // namespace

// Each case begins with a different older entry, none of which may be used. The picture is then
// painted once, stored narrow and shown at full size, both right away and when read back.
TEST_F(PictureBookTest, ARepeatingPictureIsKeptNarrowShownWholeAndOlderEntriesArePaintedAgain) {
    const game::PictureCache cache(m_folder, game::kPictureContentVersion);
    const Image whole = SlicedBar();
    struct Case {
        const char* what;
        // Puts the older entry in place and returns its path, or an empty path when there is none.
        std::function<fs::path(const std::string&)> leave; // an older entry; the file a warning names
        bool logged;
    };
    const Case cases[] = {
        {"no entry", [](const std::string&) { return fs::path(); }, false},
        {"an entry of the last content version",
         [&](const std::string& name) {
             // A cache for the version before writes to a file name of its own, so the current
             // cache does not come across it and nothing is logged.
             const game::PictureCache older(m_folder, game::kPictureContentVersion - 1);
             EXPECT_TRUE(older.Write(name, whole));
             return older.PathFor(name);
         },
         false},
        {"an entry of the file format before slices",
         [&](const std::string& name) {
             std::string bytes = game::EncodeCachedPicture(whole, game::kPictureContentVersion);
             // Sets the file format to the earlier one while the name stays current, so this entry
             // is found, refused and logged.
             bytes[4] = 1;
             EXPECT_TRUE(Files::WriteAtomic(cache.PathFor(name), bytes));
             return cache.PathFor(name);
         },
         true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<int> paints{0};
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name() + std::string("/Bar") +
                                 std::to_string(index++);
        // The middle repeats every single column along x.
        game::PictureBook::Add(name, [&paints] { ++paints; return SlicedBar(); }, {.repeatX = 1});
        fs::create_directories(m_folder);
        const fs::path older = c.leave(name);
        LogCapture log;
        auto texture = game::PictureBook::Get(name);
        ASSERT_TRUE(texture);
        EXPECT_EQ(paints, 1);
        EXPECT_EQ(!older.empty() && log.Contains(LogLevel::Warning, older.filename().string()), c.logged);
        // The texture reports the whole width although it holds fewer columns.
        EXPECT_EQ(texture->Width(), 60);
        EXPECT_EQ(texture->Height(), 20);
        ASSERT_NE(texture->Slices(), nullptr);
        // Less than half of the 60 columns: the two ends and one column between them.
        EXPECT_LT(texture->Pixels().Width(), 30) << "kept narrow";
        // Spreading the stored columns out again must give the painted picture byte for byte.
        EXPECT_TRUE(SamePixels(texture->WholePixels(), whole));

        // The next launch: the size and slices come from the file's header, the pixels when drawn.
        texture.reset();
        // The first texture was let go just before, so this one has to come from the cache file.
        auto again = game::PictureBook::Get(name);
        ASSERT_TRUE(again);
        EXPECT_FALSE(again->HoldsPixels());
        // The full width is known although no pixels are held, so layout does not have to wait for
        // them.
        EXPECT_EQ(again->Width(), 60);
        ASSERT_NE(again->Slices(), nullptr);
        EXPECT_TRUE(SamePixels(again->WholePixels(), whole));
        EXPECT_EQ(paints, 1);
        // Deletes files of other content versions.
        cache.RemoveStale();
        // Only the entry of the earlier version has a path of its own; the entry in the older
        // format was overwritten in place and must stay.
        if (!older.empty() && older != cache.PathFor(name)) EXPECT_FALSE(fs::exists(older));
    }
    // Runs without a window learn the whole size when they first ask for it.
    game::PictureBook::MakeWhenRead(true);
    const std::string unmade = ::testing::UnitTest::GetInstance()->current_test_info()->name() + std::string("/Unmade");
    game::PictureBook::Add(unmade, [] { return SlicedBar(); }, {.repeatX = 1});
    // In this mode the texture comes back unpainted, so neither its size nor its slices are known
    // yet.
    auto texture = game::PictureBook::Get(unmade);
    ASSERT_TRUE(texture);
    // Asking for the width paints the picture and gives the whole 60, not the narrow stored width.
    EXPECT_EQ(texture->Width(), 60);
    EXPECT_NE(texture->Slices(), nullptr);
}
