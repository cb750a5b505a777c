/*
 * Checks how the runtime swaps scenes and how its clock paces fixed steps. A scene is a builder
 * function registered under an index; the tests load scenes by index and then look objects up by
 * name, or through handles taken earlier, to see what was replaced and what stayed. A load asked
 * for between frames is done when the call returns, while one asked for inside a frame waits for
 * its end. The clock tests step frames of chosen lengths and count the fixed updates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/core/Recorder.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

class Scenes : public ::testing::Test {
protected:
    Journal journal; // outlives the runtime, whose teardown still writes to it
    Runtime rt;
    int hookRuns = 0;

    void SetUp() override {
        rt.RegisterScene(0, "Menu", [this] {
            GameObject::Create("MenuRoot")->AddComponent<Recorder>(journal, "menu");
        });
        rt.RegisterScene(1, "Race", [this] {
            GameObject::Create("RaceRoot")->AddComponent<Recorder>(journal, "race");
        });
        rt.AddStartHook([this] {
            ++hookRuns;
            // Hooks run after the first scene is in place.
            EXPECT_FALSE(rt.Objects().empty());
        });
    }
};

TEST_F(Scenes, LoadingReplacesEveryObjectButThePersistentOnes) {
    rt.LoadScene(0);
    GameObject* driver = GameObject::Create("GameDrive");
    GameObject* driverChild = GameObject::Create("child", &driver->GetTransform());
    driverChild->MarkPersistent(); // marks the root
    Handle<GameObject> menu(GameObject::Find("MenuRoot"));
    Handle<GameObject> keep(driver);
    GameObject::Create("scratch");

    // Called outside a frame, so the old objects are already gone on the next line.
    rt.LoadScene(1);
    EXPECT_FALSE(menu);
    EXPECT_TRUE(keep);
    EXPECT_EQ(GameObject::Find("scratch"), nullptr);
    EXPECT_NE(GameObject::Find("RaceRoot"), nullptr);
    // Marking the child kept its root, and with it the whole tree, including the child itself.
    EXPECT_NE(driver->GetTransform().Find("child"), nullptr);
    EXPECT_EQ(rt.ActiveSceneIndex(), 1);
    EXPECT_EQ(rt.ActiveSceneName(), "Race");
    EXPECT_TRUE(enginetest::Has(journal, "menu.OnDestroy"));
}

TEST_F(Scenes, StartHooksRunOnceAfterTheFirstLoad) {
    EXPECT_EQ(hookRuns, 0);
    rt.LoadScene(0);
    EXPECT_EQ(hookRuns, 1);
    rt.LoadScene(1);
    rt.LoadScene(0);
    EXPECT_EQ(hookRuns, 1);
}

TEST_F(Scenes, SceneObjectsAwakeAfterTheWholeSceneIsBuilt) {
    struct NeedsSibling : Component {
        bool found = false;
        // True only if Awake waits for the builder to finish, since the other object is created
        // after this component.
        void Awake() override { found = GameObject::Find("BuiltLater") != nullptr; }
    };
    NeedsSibling* probe = nullptr;
    rt.RegisterScene(2, "Order", [&probe] {
        probe = GameObject::Create("first")->AddComponent<NeedsSibling>();
        GameObject::Create("BuiltLater");
    });
    rt.LoadScene(2);
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->found);
}

TEST_F(Scenes, ALoadAskedForDuringAFrameHappensAtItsEnd) {
    rt.LoadScene(0);
    struct Loader : Component {
        bool* menuStillThere = nullptr;
        // The load is only requested here: the menu must still be found right after the call, as
        // the frame is still running.
        void Update() override {
            Runtime::Current()->LoadScene(1);
            *menuStillThere = GameObject::Find("MenuRoot") != nullptr;
        }
    };
    bool menuStillThere = false;
    GameObject::Create("loader")->AddComponent<Loader>()->menuStillThere = &menuStillThere;
    rt.Frame(0.02f);
    EXPECT_TRUE(menuStillThere);
    EXPECT_NE(GameObject::Find("RaceRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    // The loader is not persistent, so it goes with the scene it was made in.
    EXPECT_EQ(GameObject::Find("loader"), nullptr);
}

// Systems hear of a change between the two scenes: the old one gone, the new one not yet made.
TEST_F(Scenes, SystemsHearOfTheChangeBetweenTheScenes) {
    struct Watcher : System {
        std::vector<std::string> seen;
        // Adds the name of any scene root it can still find, so a plain "unloaded" means that
        // neither scene's root exists at that moment.
        void OnSceneUnloaded() override {
            seen.push_back(std::string("unloaded") + (GameObject::Find("MenuRoot") ? " menu" : "") +
                           (GameObject::Find("RaceRoot") ? " race" : ""));
        }
        void OnSceneLoaded(int index) override { seen.push_back("loaded " + std::to_string(index)); }
    };
    auto watcher = std::make_shared<Watcher>();
    rt.AddSystem(watcher);
    rt.LoadScene(0);
    rt.LoadScene(1);
    // The first load reports an unload too, although no scene was there before it.
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"unloaded", "loaded 0", "unloaded", "loaded 1"}));
}

TEST_F(Scenes, AnUnknownIndexIsLoggedAndChangesNothing) {
    rt.LoadScene(0);
    LogCapture log;
    rt.LoadScene(7);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scene 7 is not registered"));
    EXPECT_EQ(rt.ActiveSceneIndex(), 0);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

TEST(Clock, FixedStepsKeepTheirRateWhateverTheFrameRate) {
    Runtime rt;
    struct Counter : Component {
        int fixed = 0;
        float fixedDelta = 0;
        void FixedUpdate() override {
            ++fixed;
            // Inside a fixed step the delta is the step length, 0.02 s, and not the length of the
            // frame.
            fixedDelta = Time::DeltaTime();
        }
    };
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    // Sixty frames make 1 s, which holds 50 steps of 0.02 s. One frame is shorter than a step, so
    // the remainder must carry over from frame to frame.
    for (int i = 0; i < 60; ++i) rt.Frame(1.0f / 60);
    EXPECT_EQ(c->fixed, 50);
    EXPECT_FLOAT_EQ(c->fixedDelta, 0.02f);
    EXPECT_EQ(Time::FrameCount(), 60u);
    EXPECT_NEAR(Time::Now(), 1.0, 1e-4);

    Time::SetTimeScale(0.5f);
    rt.Frame(0.1f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    // The frame lasts 0.1 s, or 0.05 s at half speed. That is two and a half steps, so two more
    // run: 50 + 2.
    EXPECT_EQ(c->fixed, 52);
    EXPECT_NEAR(Time::UnscaledNow(), 1.1, 1e-4);
}

TEST(Clock, ALongStallRunsABoundedNumberOfFixedSteps) {
    Runtime rt;
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    rt.Frame(5.0f);
    // Without a limit, 5 s would mean 250 steps of 0.02 s in this one frame.
    EXPECT_LE(c->fixed, 17);
}

} // namespace
