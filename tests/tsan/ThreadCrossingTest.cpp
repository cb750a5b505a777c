// The SDK's thread-crossing paths, also built alone under ThreadSanitizer:
// posts from many threads to the main-thread dispatcher, and event lists
// changed from many threads while the main thread raises.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/ads/AdsEvents.h"
#include "game/ads/MainThreadDispatcher.h"
#include "game/content/pictures/PictureBook.h"

namespace {

using namespace engine;
using Plume::Mob::Internal::MainThreadDispatcher;
using Plume::Mob::Internal::Ads::AdsEvents;

TEST(ThreadCrossing, PostsFromEightThreadsAllRunOnTheMainThreadInEachThreadsOrder) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 100000 / kThreads;
    Runtime rt;
    MainThreadDispatcher::ResetForTests();
    MainThreadDispatcher::Init();

    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> next(kThreads, 0); // touched only by the drained actions
    int outOfOrder = 0, offMain = 0, ran = 0;
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                MainThreadDispatcher::DispatchInMainThread([&, t, i] {
                    if (next[t] != i) ++outOfOrder;
                    next[t] = i + 1;
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    ++ran;
                });
            finished.fetch_add(1);
        });
    // Frames run while the threads post, so drains and posts overlap.
    while (finished.load() < kThreads) rt.Frame(0.016f);
    for (auto& thread : threads) thread.join();
    rt.Frame(0.016f);

    EXPECT_EQ(ran, kThreads * kPerThread);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(offMain, 0);
    rt.DestroyAll();
    MainThreadDispatcher::ResetForTests();
}

TEST(ThreadCrossing, EventListsChangedFromManyThreadsLoseNoSubscription) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 250;
    AdsEvents::ClearAll();
    std::atomic<int> calls{0};
    std::atomic<bool> stop{false};
    // One thread raises all along while the others change the list.
    std::thread raiser([&] {
        while (!stop.load()) AdsEvents::RaiseInterstitialLoadedEvent("i");
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            std::vector<std::uint64_t> mine;
            for (int i = 0; i < kPerThread; ++i)
                mine.push_back(AdsEvents::OnInterstitialLoadedEvent.Add([&](const std::string&) { calls.fetch_add(1); }));
            // Remove every other one again.
            for (std::size_t i = 0; i < mine.size(); i += 2) AdsEvents::OnInterstitialLoadedEvent.Remove(mine[i]);
        });
    for (auto& thread : threads) thread.join();
    stop = true;
    raiser.join();

    EXPECT_EQ(AdsEvents::OnInterstitialLoadedEvent.Count(), static_cast<std::size_t>(kThreads * kPerThread / 2));
    calls = 0;
    AdsEvents::RaiseInterstitialLoadedEvent("i");
    EXPECT_EQ(calls.load(), kThreads * kPerThread / 2);
    AdsEvents::ClearAll();
}

} // namespace

namespace {

// Workers paint pictures into the cache while the main thread asks for them in
// order: each is painted exactly once, whoever gets there first, and nothing races.
TEST(ThreadCrossing, PicturesPaintedByWorkersWhileTheMainThreadLoadsThem) {
    const auto folder = std::filesystem::temp_directory_path() / ("motodrum-tsan-pictures-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    game::PictureBook::UseCache(folder);
    constexpr int kPictures = 40;
    std::atomic<int> paints[kPictures] = {};
    std::vector<std::string> names;
    for (int i = 0; i < kPictures; ++i) {
        names.push_back("tsan/picture" + std::to_string(i));
        game::PictureBook::Add(names.back(), [&paints, i] {
            ++paints[i];
            return engine::Image(32 + i, 16, engine::Color(1, 0.5f, 0, 1));
        });
    }
    game::PictureBook::PaintRestInBackground(3);
    for (int i = 0; i < kPictures; ++i) {
        auto texture = game::PictureBook::Get(names[static_cast<size_t>(i)]);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->Width(), 32 + i);
    }
    game::PictureBook::StopBackground();
    for (int i = 0; i < kPictures; ++i) EXPECT_EQ(paints[i], 1) << names[static_cast<size_t>(i)];
    game::PictureBook::UseCache(std::nullopt);
    std::filesystem::remove_all(folder);
}

} // namespace
