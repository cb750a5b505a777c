/*
 * Checks the registry that finds resources by name (text, JSON, typed objects, objects made on
 * demand and prefabs), and after it the random source. The registry is reached through static
 * functions and so is shared between tests; the fixture gives each test a folder of its own as
 * asset root, then restores the old root and clears the registry. A name that cannot be loaded is
 * expected to give an empty result and a logged warning.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

class ResourceRegistry : public ::testing::Test {
protected:
    Runtime rt;
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("motodrum-res-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Read while the fixture is constructed, before SetUp changes the root.
    std::filesystem::path oldRoot = Resources::AssetRoot();

    void SetUp() override {
        std::filesystem::create_directories(root / "settings");
        std::ofstream(root / "settings" / "good.json") << R"({"a": 1})";
        // Cut off in the middle, so the file is found but does not parse.
        std::ofstream(root / "settings" / "bad.json") << R"({"a": )";
        std::ofstream(root / "note.txt") << "你好";
        // Lies one level above the root, where only a name that climbs out could reach it.
        std::ofstream(root.parent_path() / "outside.txt") << "secret";
        Resources::SetAssetRoot(root);
    }
    void TearDown() override {
        Resources::SetAssetRoot(oldRoot);
        Resources::Clear();
        std::filesystem::remove_all(root);
    }
};

TEST_F(ResourceRegistry, LoadsTextAndJsonByName) {
    EXPECT_EQ(Resources::LoadText("note"), "你好");
    auto json = Resources::LoadJson("settings/good");
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["a"], 1);
    // No file has this name, so the JSON must be parsed from the registered text.
    Resources::RegisterText("EquipDefaultData", R"([1,2])");
    EXPECT_EQ(Resources::LoadJson("EquipDefaultData")->size(), 2u);
}

TEST_F(ResourceRegistry, MissingOrBadNamesWarnAndReturnNothing) {
    // Among them are a missing file, broken JSON, a path that climbs out of the root, an absolute
    // path and a folder.
    const char* names[] = {"nothing", "settings/bad", "../outside", "/etc/passwd", "", "settings"};
    for (const char* name : names) {
        // A new capture for each name, so a warning about one cannot count for the next.
        LogCapture log;
        EXPECT_FALSE(Resources::LoadJson(name)) << name;
        EXPECT_GE(log.Count(LogLevel::Warning), 1u) << name;
    }
    LogCapture log;
    EXPECT_EQ(Resources::Instantiate("Land/City9"), nullptr);
    EXPECT_EQ(Resources::Load<int>("AudioClips/none"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Land/City9\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"AudioClips/none\""));
}

TEST_F(ResourceRegistry, TypedResourcesAreKeptPerType) {
    Resources::Register<int>("clip", std::make_shared<int>(5));
    EXPECT_EQ(*Resources::Load<int>("clip"), 5);
    // The type is part of the lookup: the same name holds an int but no float.
    EXPECT_FALSE(Resources::Has<float>("clip"));
}

TEST_F(ResourceRegistry, AResourceKeptWhileUsedIsSharedWhileHeldAndMadeAgainOnceLetGo) {
    int makes = 0;
    // The value is the number of the making, so it tells which copy a Load returned.
    Resources::RegisterLazyWhileUsed<int>("music", [&makes] { return std::make_shared<int>(++makes); });
    EXPECT_TRUE(Resources::Has<int>("music"));
    EXPECT_EQ(makes, 0) << "made on first Load";
    // Watches the first copy without keeping it alive, so it expires with a and b unless something
    // else holds it.
    std::weak_ptr<int> first;
    {
        auto a = Resources::Load<int>("music");
        auto b = Resources::Load<int>("music");
        ASSERT_TRUE(a);
        EXPECT_EQ(a, b) << "one copy while it is in use";
        first = a;
    }
    EXPECT_TRUE(first.expired()) << "the registry does not hold it";
    // Nobody held the first copy any more, so the maker ran again and gave 2.
    EXPECT_EQ(*Resources::Load<int>("music"), 2);

    // A maker that gives nothing leaves the name missing, with a warning each time.
    Resources::RegisterLazyWhileUsed<int>("broken", [] { return std::shared_ptr<int>(); });
    for (int i = 0; i < 2; ++i) {
        LogCapture log;
        EXPECT_EQ(Resources::Load<int>("broken"), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"broken\""));
    }
    // A plain registration afterwards wins and is held as usual.
    Resources::Register<int>("music", std::make_shared<int>(7));
    EXPECT_EQ(*Resources::Load<int>("music"), 7);
    // Unchanged, so the replaced maker was not called for the last Load.
    EXPECT_EQ(makes, 2);
}

TEST_F(ResourceRegistry, InstantiateBuildsUnderTheParentBeforeAwake) {
    struct Wheel : Component {
        int spin = 0;
        bool hadParent = false;
        int spinInAwake = -1;
        void Awake() override {
            hadParent = GetTransform().Parent() != nullptr;
            spinInAwake = spin;
        }
    };
    Resources::RegisterPrefab("Equips/prefabMotorbikeWheel_0", [] {
        GameObject* wheel = GameObject::Create("wheel");
        // Set after AddComponent, so Awake sees 9 only if it is held back until the maker has
        // returned.
        wheel->AddComponent<Wheel>()->spin = 9;
        wheel->GetTransform().SetLocalPosition({0, 0.3f, 0});
        return wheel;
    });
    GameObject* bike = GameObject::Create("bike");
    bike->GetTransform().SetPosition({5, 0, 0});
    GameObject* w = Resources::Instantiate("Equips/prefabMotorbikeWheel_0", &bike->GetTransform());
    ASSERT_NE(w, nullptr);
    auto* wheel = w->GetComponent<Wheel>();
    EXPECT_TRUE(wheel->hadParent);
    EXPECT_EQ(wheel->spinInAwake, 9);
    // The wheel's local x is 0, so under a parent at x 5 it must stand at 5.
    EXPECT_NEAR(w->GetTransform().Position().x, 5, 1e-5);
}

TEST(RandomSource, IntegersExcludeTheUpperBoundFloatsIncludeBoth) {
    Random::Seed(1);
    bool sawLow = false, sawHigh = false;
    // Only five integers are possible, -2 to 2, so 2000 draws practically cannot miss either end.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        sawLow |= v == -2;
        sawHigh |= v == 2;
        float f = Random::Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(Random::Range(4, 4), 4);
    // A reversed range gives its first argument, just like the empty one above.
    EXPECT_EQ(Random::Range(4, 1), 4);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomSource, TheSameSeedGivesTheSameDraws) {
    auto draw = [] {
        std::vector<float> out;
        // Adds an integer draw and a float draw, so both kinds must follow the seed.
        for (int i = 0; i < 50; ++i) out.push_back(Random::Range(0, 100) + Random::Value());
        return out;
    };
    Random::Seed(42);
    auto a = draw();
    Random::Seed(42);
    auto b = draw();
    Random::Seed(43);
    auto c = draw();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

} // namespace
