/*
 * Checks the toolkit host: its single persistent object, the timers it runs each frame, and its
 * static helpers for cameras, canvases, number texts and device facts. The timer tests take the
 * host from BTool::Instance(), add or remove callbacks, advance the scene with Frame() or
 * Frames(n), then compare what was called and in what order. The device tests build a small scene
 * or install fake services first, because the helpers answer from that global state. Objects from
 * Make belong to the scene, so the pointers held here are good only until Destroy and the next
 * frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/FakeAppServices.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/toolkit/BTool.h"
#include "tests/toolkit/ToolkitTestSupport.h"

using namespace engine;
using game::BTool;

namespace {

class BToolTimers : public toolkit_test::ToolkitScene {};
class BToolDevice : public toolkit_test::ToolkitScene {};

// TickA and TickB are plain functions so that RemoveTimer can find them again by value, which a
// lambda does not allow. They have no captures, so they reach the test's log through this pointer.
// It must be set before the first frame and cleared before the local vector goes away.
std::vector<std::string>* g_log = nullptr;
void TickA() { g_log->push_back("A"); }
void TickB() { g_log->push_back("B"); }

// A scene object with a per-frame timer it forgets to remove.
class Ticker : public Component {
public:
    int ticks = 0;
    void Tick() { ++ticks; }
};

TEST_F(BToolTimers, TheHostIsOnePersistentObjectRemadeAfterItDies) {
    rt.RegisterScene(0, "Menu", [] {});
    rt.RegisterScene(1, "Race", [] {});
    rt.LoadScene(0);
    BTool* first = BTool::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().Name(), "BTool");
    EXPECT_EQ(BTool::Instance(), first);
    rt.LoadScene(1);
    EXPECT_EQ(BTool::Instance(), first) << "survives scene loads";
    EXPECT_EQ(GameObject::Find("BTool"), &first->GetGameObject());

    // The frame completes the destruction. The new host may land on the old address, so the checks
    // below ask whether it is alive and persistent instead of comparing pointers.
    Destroy(&first->GetGameObject());
    Frame();
    BTool* second = BTool::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsAlive());
    EXPECT_TRUE(second->GetGameObject().IsPersistent());
}

TEST_F(BToolTimers, TimersRunOncePerFrameInOrderUntilRemoved) {
    std::vector<std::string> log;
    g_log = &log;
    BTool* host = BTool::Instance();
    host->AddTimer(TickA);
    host->AddTimer(TickB);
    host->AddTimer(TickA); // twice: called twice
    auto id = host->AddTimer([&] { log.push_back("L"); });
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "A", "L"}));

    log.clear();
    // The list shrinks from A B A L to A B L, then A B, then B, and the fourth removal finds no
    // match.
    host->RemoveTimer(TickA); // the last occurrence only
    host->RemoveTimer(id);
    host->RemoveTimer(TickA);
    host->RemoveTimer(TickA); // no longer there: nothing happens
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));

    log.clear();
    host->TimerRun();
    EXPECT_EQ(log, (std::vector<std::string>{"B"})) << "at once, outside the frame";
    host->RemoveTimer(TickB);
    // TickB was the last timer, so neither three frames nor a direct run adds to the single entry
    // logged above.
    Frames(3);
    host->TimerRun();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(host->TimerEvent.Empty());
    g_log = nullptr;
}

TEST_F(BToolTimers, RemovingTheLastOccurrenceKeepsTheEarlierOnesInOrder) {
    std::vector<std::string> log;
    g_log = &log;
    BTool* host = BTool::Instance();
    host->AddTimer(TickA);
    host->AddTimer(TickB);
    host->AddTimer(TickA);
    // A B A becomes A B, and the next add makes it A B B. Removing the first match instead would
    // give B A B.
    host->RemoveTimer(TickA);
    host->AddTimer(TickB);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "B"}));
    g_log = nullptr;
}

TEST_F(BToolTimers, ATimerMayRemoveItselfAndAMemberTimerOfADestroyedObjectIsSkipped) {
    BTool* host = BTool::Instance();
    int once = 0;
    // The lambda needs an id that exists only after AddTimer returns. Sharing the storage lets the
    // assignment below reach the copy held by the lambda, where a plain captured id would stay 0.
    auto id = std::make_shared<game::TimerDelegate::Id>(0);
    *id = host->AddTimer([&once, host, id] {
        ++once;
        host->RemoveTimer(*id);
    });
    auto* ticker = Make("Ticker")->AddComponent<Ticker>();
    host->AddTimer(ticker, &Ticker::Tick);
    Frames(3);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(ticker->ticks, 3);
    host->RemoveTimer(ticker, &Ticker::Tick);
    Frame();
    EXPECT_EQ(ticker->ticks, 3);

    host->AddTimer(ticker, &Ticker::Tick);
    Destroy(&ticker->GetGameObject());
    Frames(3); // would call into a freed component without the liveness check
    // The self-removing timer is gone, so the one entry left is the dead ticker's: it is skipped
    // when timers run, not erased.
    EXPECT_EQ(host->TimerEvent.Count(), 1u);
}

TEST_F(BToolDevice, TheInterfaceCameraIsFoundOnceSomethingCarriesTheTag) {
    // A failed lookup must not be remembered, or the camera tagged further down would never be
    // found.
    EXPECT_EQ(BTool::UICamera(), nullptr);
    GameObject* o = Make("UICam");
    auto* camera = o->AddComponent<Camera>();
    EXPECT_EQ(BTool::UICamera(), nullptr) << "not tagged yet";
    o->SetTag("UICamera");
    EXPECT_EQ(BTool::UICamera(), camera);
    Destroy(o);
    Frame();
    EXPECT_EQ(BTool::UICamera(), nullptr) << "a destroyed camera is looked up again";
}

TEST_F(BToolDevice, ScreenSidesAreTheEdgeMiddlesThroughTheCamera) {
    GameObject* o = Make("Main", {3, 0, -10});
    o->SetTag("MainCamera");
    auto* camera = o->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 4;
    const auto sides = BTool::ScreenWorldSides();
    // The half height is 4 and the aspect 1080/1920 = 0.5625, so the half width is 2.25. Around a
    // camera at x = 3 that gives left 0.75 and right 5.25, listed as left, top, right, bottom.
    const float halfWidth = 4.0f * 1080 / 1920;
    const Vector3 expected[] = {{3 - halfWidth, 0, -10}, {3, 4, -10}, {3 + halfWidth, 0, -10}, {3, -4, -10}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(sides[i].x, expected[i].x, 1e-4);
        EXPECT_NEAR(sides[i].y, expected[i].y, 1e-4);
        EXPECT_NEAR(sides[i].z, expected[i].z, 1e-4);
    }
    LogCapture log;
    EXPECT_EQ(BTool::ScreenUISides()[2], Vector3{}) << "no interface camera: zeros";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no interface camera"));
}

TEST_F(BToolDevice, CreateCanvasMakesAScaledOverlayAndOneEventSystem) {
    Canvas* canvas = BTool::CreateCanvas(720, 1280);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetGameObject().Name(), "CanvasCustom");
    EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->uiScaleMode, ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution, (Vector2{720, 1280}));
    EXPECT_EQ(scaler->screenMatchMode, ScreenMatchMode::MatchWidthOrHeight);
    EXPECT_EQ(scaler->matchWidthOrHeight, 1);
    // 1920/1280 is 1.5, but so is the width ratio 1080/720, so the match value of 1 checked above
    // is what pins scaling to the height.
    EXPECT_FLOAT_EQ(canvas->scaleFactor, 1920.0f / 1280);
    EXPECT_NE(canvas->GetComponent<GraphicRaycaster>(), nullptr);
    ASSERT_NE(GameObject::Find("EventSystem"), nullptr);

    BTool::CreateCanvas(720, 1280);
    EXPECT_EQ(FindObjectsOfType<EventSystem>().size(), 1u) << "a scene keeps one event system";
}

TEST_F(BToolDevice, NumberTextsParseAsThePlatformDoes) {
    struct Case {
        const char* text;
        bool isInt;
        bool isFloat;
    };
    // Integers must fit 32 signed bits: 2147483648 is one too many and passes only as a float.
    // Outer spaces and a sign are accepted, group commas only for floats, and 1e999 still counts
    // as a float although it overflows a double.
    const Case cases[] = {
        {"42", true, true},          {"-7", true, true},          {" +12 ", true, true},
        {"2147483647", true, true},  {"2147483648", false, true}, {"-2147483648", true, true},
        {"3.5", false, true},        {"1e3", false, true},        {"-.5", false, true},
        {"1,234.5", false, true},    {"", false, false},          {"  ", false, false},
        {"12abc", false, false},     {"+", false, false},         {"1 2", false, false},
        {"0x10", false, false},      {"1e999", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BTool::IsInt(c.text), c.isInt);
        EXPECT_EQ(BTool::IsFloat(c.text), c.isFloat);
    }
}

TEST_F(BToolDevice, DeviceFactsAndTheOneTimeSetup) {
    auto fake = std::make_unique<FakeAppServices>();
    // Ownership moves to App on the next line, so this raw pointer is kept for changing the
    // answers and is not used once another service is installed.
    FakeAppServices* facts = fake.get();
    App::Install(std::move(fake));
    for (auto [reach, ok] : {std::pair{Reachability::NotReachable, false},
                             std::pair{Reachability::ViaCarrierData, true},
                             std::pair{Reachability::ViaLocalAreaNetwork, true}}) {
        facts->reachability = reach;
        EXPECT_EQ(BTool::IsNetWorkOK(), ok);
    }
    EXPECT_EQ(BTool::DeviceId(), "") << "only an editing host gives the identifier out";
    App::Install(nullptr);
    App::SetScreenSize(1080, 1920);

    BTool::ApplicationSetup();
    // A repeated setup has to be harmless, and the flag stays set.
    BTool::ApplicationSetup();
    EXPECT_TRUE(BTool::HasSetup());
}

} // namespace
