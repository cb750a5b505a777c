/*
 * Drives Toggle and ToggleGroup from code and through simulated taps, and checks the state, the
 * check mark's tint and the order of events. Every toggle made by the fixture appends its name
 * with + or - to a log owned by the test, so one log shows how several toggles interleave.
 */
#include <gtest/gtest.h>

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/ui/UiTestSupport.h"

using namespace engine;

namespace {

class Toggles : public ui_test::UiScene {
protected:
    Canvas* canvas = nullptr;
    void SetUp() override {
        UiScene::SetUp();
        canvas = MakeCanvas("Canvas");
    }
    // The box spans x to x + 100 across and 100 to 200 up, so a toggle at x = 300 is tapped in its
    // middle at (350, 150). The listener holds the log by reference, so the log must outlive any
    // event, while the name is copied.
    Toggle* MakeToggle(const std::string& name, float x, std::vector<std::string>& log) {
        UiImage* box = ImageBox(*canvas, name, x, 100, 100, 100);
        UiImage* check = ImageBox(*box, name + "Check", 10, 10, 80, 80);
        auto* toggle = box->GetGameObject().AddComponent<Toggle>();
        toggle->graphic = check;
        toggle->onValueChanged.Add([&log, name](bool on) { log.push_back(name + (on ? "+" : "-")); });
        return toggle;
    }
};

TEST_F(Toggles, ValueChangesFireFromCodeAndFromClicks) {
    std::vector<std::string> log;
    Toggle* music = MakeToggle("Music", 100, log);
    Graphic* check = music->graphic.Get();
    ASSERT_TRUE(music->IsOn());
    EXPECT_EQ(check->Tint().a, 1);

    music->SetIsOn(false);
    music->SetIsOn(false); // no change, no event
    EXPECT_EQ(log, std::vector<std::string>{"Music-"});
    EXPECT_EQ(check->Tint().a, 0) << "the check mark hides while off";
    // The silent setter still updates the state and the check mark; only the event is left out, so
    // the log stays at one entry.
    music->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(music->IsOn());
    EXPECT_EQ(check->Tint().a, 1);
    EXPECT_EQ(log.size(), 1u);

    Tap({150, 150});
    EXPECT_FALSE(music->IsOn());
    // The second entry comes from the tap. The silent switch-on before it left no Music+ between
    // the two.
    EXPECT_EQ(log, (std::vector<std::string>{"Music-", "Music-"}));
    music->SetInteractable(false);
    Tap({150, 150});
    EXPECT_FALSE(music->IsOn()) << "a non-interactable toggle ignores clicks, not code";
    music->SetIsOn(true);
    EXPECT_EQ(log.back(), "Music+");
}

TEST_F(Toggles, AGroupKeepsOneOn) {
    std::vector<std::string> log;
    auto* group = canvas->GetGameObject().AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", 100, log);
    Toggle* b = MakeToggle("B", 300, log);
    // Toggles start on, so B is switched off first and the group receives just one active toggle.
    b->SetIsOnWithoutNotify(false);
    a->SetGroup(group);
    b->SetGroup(group);
    // Drops anything logged while joining the group, leaving only the events of the switch below.
    log.clear();

    b->SetIsOn(true);
    EXPECT_FALSE(a->IsOn());
    // The old toggle reports off before the new one reports on.
    EXPECT_EQ(log, (std::vector<std::string>{"A-", "B+"}));
    Tap({350, 150}); // clicking the one that is on cannot switch it off
    EXPECT_TRUE(b->IsOn());
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{b});

    group->allowSwitchOff = true;
    Tap({350, 150});
    EXPECT_FALSE(b->IsOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

} // namespace
