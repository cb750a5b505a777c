/*
 * Checks when component hooks run and what changes that: activation, enabling, parenting,
 * destruction and batches that hold Awake back; the last tests cover lookups. A test builds
 * objects while a runtime exists, steps it with Frame, and compares the journal that recording
 * components write. The journal is often cleared just before the step of interest, so that the
 * comparison covers that step alone. Hooks such as Awake and OnEnable may run inside the call that
 * causes them, while Start and the updates wait for a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/core/Recorder.h"

using namespace engine;
using enginetest::Has;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    Journal journal; // outlives the runtime, whose teardown still writes to it
    Runtime rt;
};

// Marks the sequence and end-of-frame phases in the journal.
class PhaseMarker : public Component {
public:
    explicit PhaseMarker(Journal& j) : journal(j) {}
    Journal& journal;
    // Loops without end, suspending twice a round, so that a frame gets one entry from each of the
    // two phases.
    Sequence Mark() {
        while (true) {
            co_await NextFrame();
            journal.push_back("seq.NextFrame");
            co_await EndOfFrame();
            journal.push_back("seq.EndOfFrame");
        }
    }
};

TEST_F(Lifecycle, HooksRunInFrameOrder) {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Recorder>(journal, "r");
    // The object is active and no batch is open, so both hooks have run by the time AddComponent
    // returns; Start waits for the frame.
    EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable"}));
    journal.clear();
    // A frame of 0.02 s is as long as one fixed step, which is why one FixedUpdate appears.
    rt.Frame(0.02f);
    EXPECT_EQ(journal, (Journal{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));

    auto* marker = o->AddComponent<PhaseMarker>(journal);
    marker->StartSequence("mark", marker->Mark());
    journal.clear();
    rt.Frame(0.02f);
    EXPECT_EQ(journal, (Journal{"r.FixedUpdate", "r.Update", "seq.NextFrame", "r.LateUpdate", "seq.EndOfFrame"}));

    journal.clear();
    Destroy(o);
    rt.Frame(0.02f);
    // Destruction waits for the end of the frame, so other hooks may write before it; only the
    // last two entries are checked.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[journal.size() - 2], "r.OnDisable");
    EXPECT_EQ(journal.back(), "r.OnDestroy");
}

TEST_F(Lifecycle, InactiveObjectWaitsForActivationBeforeAwake) {
    GameObject* o = GameObject::Create("o");
    // Must come before AddComponent, which would otherwise run Awake at once.
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>(journal, "r");
    rt.Frame(0.02f);
    EXPECT_TRUE(journal.empty());
    o->SetActive(true);
    EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable"}));
    rt.Frame(0.02f);
    EXPECT_TRUE(Has(journal, "r.Start"));
    EXPECT_EQ(r->updates, 1);
}

TEST_F(Lifecycle, DisabledComponentIsAwakeButNeverStartedOrUpdated) {
    GameObject* o = GameObject::Create("o");
    rt.Frame(0.02f);
    {
        Runtime::AwakeBatch batch; // lets the test disable before Awake, as a builder would
        auto* r = o->AddComponent<Recorder>(journal, "r");
        r->SetEnabled(false);
    }
    // Closing the batch ran Awake even though the component is disabled; two frames then show that
    // neither OnEnable nor Start nor an update follows.
    rt.Frame(0.02f);
    rt.Frame(0.02f);
    EXPECT_EQ(journal, (Journal{"r.Awake"}));
}

TEST_F(Lifecycle, StartRunsOnceAcrossDisableAndEnable) {
    GameObject* o = GameObject::Create("o");
    auto* r = o->AddComponent<Recorder>(journal, "r");
    rt.Frame(0.02f);
    r->SetEnabled(false);
    r->SetEnabled(true);
    o->SetActive(false);
    o->SetActive(true);
    rt.Frame(0.02f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Awake"), 1);
    // One from AddComponent, one from enabling the component again and one from activating the
    // object again make 3; the two switches off make 2.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.OnEnable"), 3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.OnDisable"), 2);
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheWholeSubtree) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    GameObject* grandchild = GameObject::Create("grandchild", &child->GetTransform());
    auto* r = grandchild->AddComponent<Recorder>(journal, "g");
    rt.Frame(0.02f);
    journal.clear();

    parent->SetActive(false);
    EXPECT_EQ(journal, (Journal{"g.OnDisable"}));
    // The grandchild keeps its own flag; it is inactive only because an ancestor is.
    EXPECT_TRUE(grandchild->ActiveSelf());
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    rt.Frame(0.02f);
    // Still the one update from the frame before the parent was switched off.
    EXPECT_EQ(r->updates, 1);

    // A child switched off on its own stays off when the parent comes back.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    child->SetActive(true);
    EXPECT_TRUE(grandchild->ActiveInHierarchy());
    EXPECT_EQ(journal.back(), "g.OnEnable");
}

TEST_F(Lifecycle, ActivationSettlesTheSubtreeBeforeAnyHookRuns) {
    struct Marker : Component {};
    struct Finder : Component {
        int childrenSeenOnEnable = -1;
        // The search skips inactive objects by default, so it counts a marker only if that
        // marker's object is already active when this hook runs.
        void OnEnable() override {
            childrenSeenOnEnable = static_cast<int>(GetGameObject().GetComponentsInChildren<Marker>().size());
        }
    };
    GameObject* parent = GameObject::Create("parent");
    // Keeps the finder's hooks waiting while the subtree below it is built.
    parent->SetActive(false);
    auto* finder = parent->AddComponent<Finder>();
    GameObject::Create("a", &parent->GetTransform())->AddComponent<Marker>();
    GameObject* b = GameObject::Create("b", &parent->GetTransform());
    b->AddComponent<Marker>();
    GameObject::Create("b1", &b->GetTransform())->AddComponent<Marker>();
    parent->SetActive(true);
    // The markers on a, b and b1. Switching objects on one by one, with hooks in between, would
    // give the parent a smaller number.
    EXPECT_EQ(finder->childrenSeenOnEnable, 3);
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveObjectDisables) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Recorder>(journal, "r");
    journal.clear();
    // The object's own flag is not touched; the new parent alone makes it inactive, and OnDisable
    // runs within this call.
    o->GetTransform().SetParent(&off->GetTransform());
    EXPECT_EQ(journal, (Journal{"r.OnDisable"}));
    EXPECT_FALSE(o->ActiveInHierarchy());
}

TEST_F(Lifecycle, AwakeBatchLetsBuildersSetFieldsFirst) {
    struct Configured : Component {
        int speed = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = speed; }
    };
    Configured* c = nullptr;
    {
        Runtime::AwakeBatch batch;
        c = GameObject::Create("o")->AddComponent<Configured>();
        c->speed = 42;
        // Still the initial value, so Awake has not run; it runs when the batch ends and then sees
        // 42.
        EXPECT_EQ(c->seenInAwake, -1);
    }
    EXPECT_EQ(c->seenInAwake, 42);
}

// Switches another component on from its Start (made after it, so earlier in no pass).
class Enabler : public Component {
public:
    Component* target = nullptr;

protected:
    void Start() override {
        // The target is set after AddComponent returns, which is early enough because Start does
        // not run before the next frame.
        if (target) target->SetEnabled(true);
    }
};

// Frames with nothing to start skip the pass over waiting components; whatever way
// one becomes startable after such frames, its Start must still come on time.
TEST_F(Lifecycle, AWaitingComponentStartsOnTheFrameItBecomesStartableHoweverThatHappens) {
    struct Case {
        const char* how;
        // The first is run inside the batch, before Awake, and keeps the component from starting;
        // the second is run some frames later and lifts that.
        std::function<void(GameObject& parent, GameObject& object, Recorder& r)> wait, release;
        int framesToStart; // frames from the release to the frame whose update sees Start
    };
    // In the last case the component is enabled in the middle of the start pass, by one created
    // after it. It must still start in that same frame, so the count is 1 there too and not 2.
    const Case cases[] = {
        {"enabled", [](GameObject&, GameObject&, Recorder& r) { r.SetEnabled(false); },
         [](GameObject&, GameObject&, Recorder& r) { r.SetEnabled(true); }, 1},
        {"its object activated", [](GameObject&, GameObject& o, Recorder&) { o.SetActive(false); },
         [](GameObject&, GameObject& o, Recorder&) { o.SetActive(true); }, 1},
        {"its parent activated", [](GameObject& p, GameObject&, Recorder&) { p.SetActive(false); },
         [](GameObject& p, GameObject&, Recorder&) { p.SetActive(true); }, 1},
        {"enabled by a later component's Start", [](GameObject&, GameObject&, Recorder& r) { r.SetEnabled(false); },
         [](GameObject&, GameObject& o, Recorder& r) { o.AddComponent<Enabler>()->target = &r; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Declared before the runtime and so destroyed after it, which leaves the recorder a
        // journal to write to during teardown.
        Journal log;
        // The fixture's runtime exists as well; the objects made below belong to this newer one,
        // which is the one stepped.
        Runtime local;
        GameObject* parent = GameObject::Create("parent");
        GameObject* object = GameObject::Create("o", &parent->GetTransform());
        Recorder* r = nullptr;
        {
            Runtime::AwakeBatch batch; // held back before its first frame, as a builder would
            r = object->AddComponent<Recorder>(log, "r");
            c.wait(*parent, *object, *r);
        }
        // Lets the runtime settle into frames that have nothing to start, before the release.
        for (int i = 0; i < 3; ++i) local.Frame(0.02f);
        ASSERT_FALSE(Has(log, "r.Start"));
        c.release(*parent, *object, *r);
        int frames = 0;
        // The limit of 3 makes a Start that never comes fail the comparison below and not hang the
        // test.
        while (!Has(log, "r.Start") && frames < 3) {
            local.Frame(0.02f);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToStart);
        // Start comes before the first Update, in the same frame.
        const auto start = std::find(log.begin(), log.end(), "r.Start");
        // The search stops at Start and returns that end when it finds no Update before it.
        EXPECT_EQ(std::find(log.begin(), start, "r.Update"), start);
        local.DestroyAll();
    }
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        Journal* journal = nullptr;
        bool spawned = false;
        void Update() override {
            if (spawned) return;
            spawned = true;
            GameObject::Create("late")->AddComponent<Recorder>(*journal, "late");
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<Spawner>();
    s->journal = &journal;
    // The spawned component gets Awake and OnEnable inside Update, but nothing more in this frame,
    // not even the LateUpdate that is still to come.
    rt.Frame(0.02f);
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable"}));
    rt.Frame(0.02f);
    EXPECT_TRUE(Has(journal, "late.Start"));
    EXPECT_TRUE(Has(journal, "late.Update"));
}

// Each pass calls only the classes that define its hook, so the order across
// classes that define some of them (or inherit them) must still be creation order.
TEST_F(Lifecycle, EachPassCallsInCreationOrderWhicheverHooksAClassDefines) {
    struct UpdateOnly : Component {
        Journal* journal = nullptr;
        std::string label;
        void Update() override { journal->push_back(label + ".Update"); }
    };
    // Defines no hook itself, so a check of the class alone would miss the Update it inherits.
    struct InheritsUpdate : UpdateOnly {};
    struct LateOnly : Component {
        Journal* journal = nullptr;
        void LateUpdate() override { journal->push_back("late.LateUpdate"); }
    };
    GameObject::Create("a")->AddComponent<Recorder>(journal, "a");
    auto* b = GameObject::Create("b")->AddComponent<UpdateOnly>();
    b->journal = &journal, b->label = "b";
    // A component with no hooks of its own, placed in the middle; it must not shift the others.
    GameObject::Create("plain")->AddComponent<Component>();
    auto* c = GameObject::Create("c")->AddComponent<InheritsUpdate>();
    c->journal = &journal, c->label = "c";
    GameObject::Create("d")->AddComponent<LateOnly>()->journal = &journal;
    GameObject::Create("e")->AddComponent<Recorder>(journal, "e");
    journal.clear();
    rt.Frame(0.02f);
    // Within each pass the order is that of creation: a, b, c, d, e, leaving out those without the
    // hook. Start and FixedUpdate therefore show only a and e, the two recorders.
    EXPECT_EQ(journal, (Journal{"a.Start", "e.Start", "a.FixedUpdate", "e.FixedUpdate", "a.Update", "b.Update",
                                "c.Update", "e.Update", "a.LateUpdate", "late.LateUpdate", "e.LateUpdate"}));
}

// Adds nothing to its base; it only gives the destruction tests a suite name of their own.
class Destruction : public Lifecycle {};

TEST_F(Destruction, IsDeferredToTheEndOfTheFrameAndEmptiesHandles) {
    GameObject* o = GameObject::Create("target");
    o->SetTag("Prop");
    auto* r = o->AddComponent<Recorder>(journal, "r");
    // Neither handle is told of the destruction; both must read as empty once the frame is over.
    Handle<GameObject> objectHandle(o);
    Handle<Recorder> componentHandle(r);

    struct Killer : Component {
        Handle<GameObject> victim;
        bool sawAfterDestroy = false;
        void Update() override {
            if (!victim) return;
            Destroy(victim.Get());
            // Still allocated until the frame ends, but no longer found.
            sawAfterDestroy = static_cast<bool>(victim) && GameObject::Find("target") == nullptr &&
                              GameObject::FindWithTag("Prop") == nullptr;
        }
    };
    auto* k = GameObject::Create("killer")->AddComponent<Killer>();
    k->victim = o;
    rt.Frame(0.02f);
    EXPECT_TRUE(k->sawAfterDestroy);
    EXPECT_FALSE(objectHandle);
    EXPECT_FALSE(componentHandle);
    EXPECT_EQ(objectHandle.Get(), nullptr);
    EXPECT_TRUE(Has(journal, "r.OnDestroy"));
}

TEST_F(Destruction, TakesChildrenAlong) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    child->AddComponent<Recorder>(journal, "c");
    Handle<GameObject> childHandle(child);
    Destroy(parent);
    rt.Frame(0.02f);
    EXPECT_FALSE(childHandle);
    EXPECT_TRUE(Has(journal, "c.OnDestroy"));
    // Parent and child were the only objects, so destroying the parent must leave the list empty.
    EXPECT_TRUE(rt.Objects().empty());
}

TEST_F(Destruction, OfOneComponentLeavesTheObject) {
    GameObject* o = GameObject::Create("o");
    auto* a = o->AddComponent<Recorder>(journal, "a");
    auto* b = o->AddComponent<Recorder>(journal, "b");
    Destroy(a);
    EXPECT_EQ(o->GetComponent<Recorder>(), b); // a counts as absent at once
    rt.Frame(0.02f);
    EXPECT_EQ(o->GetComponents<Recorder>().size(), 1u);
    EXPECT_TRUE(Has(journal, "a.OnDestroy"));
    EXPECT_FALSE(Has(journal, "b.OnDestroy"));
}

TEST_F(Destruction, WithADelayWaitsScaledTime) {
    Handle<GameObject> h(GameObject::Create("o"));
    Destroy(h.Get(), 0.1f);
    // Set after the Destroy call, so the delay has to be counted in scaled time frame by frame and
    // not fixed in advance.
    Time::SetTimeScale(0.5f);
    for (int i = 0; i < 9; ++i) rt.Frame(0.02f); // 0.09 s scaled
    EXPECT_TRUE(h);
    // Eleven frames make 0.11 s, past the 0.1 s delay. Ten would land right on it, where rounding
    // would decide.
    for (int i = 0; i < 2; ++i) rt.Frame(0.02f);
    EXPECT_FALSE(h);
}

TEST_F(Destruction, InsideOnDestroyIsFlushedInTheSameFrame) {
    struct Chain : Component {
        Handle<GameObject> next;
        // Runs while destroyed objects are being cleared away, so the request made here arrives in
        // the middle of that work and must be carried out before the frame ends.
        void OnDestroy() override {
            if (next) Destroy(next.Get());
        }
    };
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->AddComponent<Chain>()->next = b;
    Handle<GameObject> hb(b);
    Destroy(a);
    rt.Frame(0.02f);
    EXPECT_FALSE(hb);
}

TEST(Lookup, FindsFirstLiveObjectOrComponentOfAType) {
    Runtime rt;
    struct Marker : Component {};
    GameObject* hidden = GameObject::Create("hidden");
    hidden->AddComponent<Marker>();
    hidden->SetActive(false);
    GameObject* shown = GameObject::Create("shown");
    auto* m = shown->AddComponent<Marker>();
    // The hidden object was made first but is inactive, so the search passes over it.
    EXPECT_EQ(FindObjectOfType<Marker>(), m);
    // The argument true makes the search include inactive objects.
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("shown"), shown);
    Destroy(shown);
    // No frame has run since Destroy, yet the object no longer counts, and the other marker is
    // inactive.
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
}

TEST(Lookup, ComponentsInChildrenAndParents) {
    Runtime rt;
    struct Wheel : Component {};
    struct Bike : Component {};
    GameObject* bike = GameObject::Create("bike");
    auto* b = bike->AddComponent<Bike>();
    GameObject* front = GameObject::Create("WheelFrontPoint", &bike->GetTransform());
    GameObject* back = GameObject::Create("WheelBackPoint", &bike->GetTransform());
    auto* wf = front->AddComponent<Wheel>();
    back->AddComponent<Wheel>();
    back->SetActive(false);
    EXPECT_EQ(bike->GetComponentInChildren<Wheel>(), wf);
    EXPECT_EQ(bike->GetComponentsInChildren<Wheel>().size(), 1u);
    EXPECT_EQ(bike->GetComponentsInChildren<Wheel>(true).size(), 2u);
    EXPECT_EQ(front->GetComponentInParent<Bike>(), b);
    // Searching by name below a transform does find an inactive child, unlike GameObject::Find.
    EXPECT_EQ(bike->GetTransform().Find("WheelBackPoint"), &back->GetTransform());
    EXPECT_EQ(bike->GetTransform().Find("nothing"), nullptr);
}

} // namespace
