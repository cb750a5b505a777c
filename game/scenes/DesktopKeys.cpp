#include "game/scenes/DesktopKeys.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/race/GameCentral.h"
#include "game/race/UICanvas.h"
#include "game/scenes/MenuScene.h"
#include "game/screens/DialogAlert.h"

namespace game {

using namespace engine;

namespace {

// A plain claim ("GetButton") goes before a video ("WatchButton"): Enter on the
// sign-in takes today's diamonds instead of asking for an ad. The equipment
// screens' main buttons come last: the detail upgrades, else equips or
// replaces; synthesis merges; a chooser takes its first item; the equipment
// screen opens synthesis.
constexpr std::array<const char*, 10> kConfirm{"AgreeButton", "GetButton",     "WatchButton",   "OkButton",
                                               "ConfirmButton", "SuccessButton", "UpgradeButton", "MergeButton",
                                               "ChangeButton", "SynthesisButton"};
constexpr std::array<const char*, 4> kClose{"CloseButton", "BackButton", "OkButton", "FailureButton"};
constexpr std::array<const char*, 3> kPrimary{"RaceButton", "StartButton", "GameOverButtonCancel"};
constexpr int kRaceScene = 1;

// The message layer if it exists; never makes one.
Transform* MessageLayer() {
    UICanvas* canvas = GameCentral::m_UICanvas();
    if (!canvas) return nullptr;
    for (Transform* child : canvas->GetTransform().Children())
        if (child->GetGameObject().Name() == DialogAlert::kLayerName && !child->GetGameObject().DestroyRequested())
            return child;
    return nullptr;
}

bool Usable(const Button* button) {
    return button && !button->DestroyRequested() && !button->GetGameObject().DestroyRequested() &&
           button->GetGameObject().ActiveInHierarchy() && button->IsInteractable();
}

// Shown buttons on or under `node`, depth first, skipping the message layer when asked.
void CollectButtons(Transform& node, Transform* skip, std::vector<Button*>& out) {
    if (&node == skip || !node.GetGameObject().ActiveInHierarchy()) return;
    if (auto* button = node.GetGameObject().GetComponent<Button>(); Usable(button)) out.push_back(button);
    for (Transform* child : node.Children()) CollectButtons(*child, skip, out);
}

// The node's own button, or the first shown one inside it (a panel holding its button).
Button* ButtonOf(Transform& node) {
    std::vector<Button*> found;
    CollectButtons(node, nullptr, found);
    return found.empty() ? nullptr : found.front();
}

void FindNamed(Transform& node, const std::string& name, Transform* skip, std::vector<Transform*>& out) {
    if (&node == skip || !node.GetGameObject().ActiveInHierarchy()) return;
    if (node.GetGameObject().Name() == name) out.push_back(&node);
    for (Transform* child : node.Children()) FindNamed(*child, name, skip, out);
}

} // namespace

std::span<const char* const> DesktopKeys::ConfirmNames() { return kConfirm; }
std::span<const char* const> DesktopKeys::CloseNames() { return kClose; }
std::span<const char* const> DesktopKeys::PrimaryNames() { return kPrimary; }

namespace {

// The last child of `container` that shows a button.
GameObject* LastWithButtons(Transform& container) {
    const auto& children = container.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject& dialog = (*it)->GetGameObject();
        if (dialog.DestroyRequested() || !dialog.ActiveInHierarchy()) continue;
        if (ButtonOf(**it)) return &dialog;
    }
    return nullptr;
}

} // namespace

GameObject* DesktopKeys::TopmostDialog() {
    // Canvases drawn above the main one (a simulated ad, say) hold pop-ups over everything.
    // The screen's component may sit below the canvas object, inside a template.
    UICanvas* main = GameCentral::m_UICanvas();
    Canvas* mainCanvas = main ? main->GetGameObject().GetComponentInParent<Canvas>() : nullptr;
    if (mainCanvas) mainCanvas = mainCanvas->RootCanvas();
    const int mainOrder = mainCanvas ? mainCanvas->sortingOrder : 0;
    std::vector<Canvas*> roots;
    Canvas::RootCanvases(roots);
    // Only those above the main one count, topmost first (asked every frame by the autopilot: most frames none).
    std::erase_if(roots, [mainOrder](const Canvas* c) { return c->sortingOrder <= mainOrder; });
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    for (Canvas* canvas : roots) {
        if (canvas == mainCanvas || !canvas->GetGameObject().ActiveInHierarchy()) continue;
        if (GameObject* dialog = LastWithButtons(canvas->GetTransform())) return dialog;
    }
    Transform* layer = MessageLayer();
    return layer ? LastWithButtons(*layer) : nullptr;
}

Button* DesktopKeys::FindButton(GameObject& root, std::span<const char* const> names, bool skipLayer) {
    Transform* skip = skipLayer ? MessageLayer() : nullptr;
    for (const char* name : names) {
        std::vector<Transform*> nodes;
        FindNamed(root.GetTransform(), name, skip, nodes);
        for (Transform* node : nodes)
            if (Button* button = ButtonOf(*node)) return button;
    }
    return nullptr;
}

Button* DesktopKeys::FocusedButton() {
    if (GameObject* dialog = TopmostDialog()) return FindButton(*dialog, kConfirm, false);
    Runtime* runtime = Runtime::Current();
    if (!runtime) return nullptr;
    // Roots in creation order: the screen's own canvas comes before anything made later.
    for (const auto& object : runtime->Objects())
        if (!object->GetTransform().Parent() && !object->DestroyRequested() && object->ActiveInHierarchy())
            if (Button* button = FindButton(*object, kPrimary, true)) return button;
    return nullptr;
}

Button* DesktopKeys::BackButton() {
    if (GameObject* dialog = TopmostDialog()) return FindButton(*dialog, kClose, false);
    Runtime* runtime = Runtime::Current();
    if (!runtime || runtime->ActiveSceneIndex() != kRaceScene) return nullptr;
    static constexpr std::array<const char*, 1> kBack{"BackButton"};
    for (const auto& object : runtime->Objects())
        if (!object->GetTransform().Parent() && !object->DestroyRequested() && object->ActiveInHierarchy())
            if (Button* button = FindButton(*object, kBack, true)) return button;
    return nullptr;
}

bool DesktopKeys::Press(Button* button) {
    if (!Usable(button)) return false;
    button->onClick.Raise();
    return true;
}

void DesktopKeys::PressEnter() { (void)Press(FocusedButton()); }

void DesktopKeys::PressEscape() {
    const bool dialogOpen = TopmostDialog() != nullptr;
    if (Press(BackButton()) || dialogOpen) return;
    // The race screen hides its back control while racing; Escape still leaves.
    Runtime* runtime = Runtime::Current();
    if (runtime && runtime->ActiveSceneIndex() == kRaceScene) runtime->LoadScene(kMenuSceneIndex);
}

void DesktopKeys::Update() {
    if (Input::GetKeyDown(Key::Enter)) PressEnter();
    if (Input::GetKeyDown(Key::Escape)) PressEscape();
}

void RegisterDesktopKeys(Runtime& runtime) {
    runtime.AddStartHook([] {
        GameObject* host = GameObject::Create("DesktopKeys");
        host->MarkPersistent();
        host->AddComponent<DesktopKeys>();
    });
}

} // namespace game
