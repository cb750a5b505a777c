// Test fixture for UI suites: a headless runtime with the input and UI systems,
// a 1080 x 1920 screen, overlay canvases at scale 1 (canvas units = pixels) and
// helpers that place boxes by their screen rectangle and drive finger 0.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/App.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycast.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace ui_test {

using namespace engine;

// Base fixture for UI suites. A derived SetUp has to call UiScene::SetUp before it makes canvases
// or sends touches, because that is where the screen size, the systems and the event system are
// put in place.
class UiScene : public ::testing::Test {
protected:
    Runtime rt;
    std::shared_ptr<InputSystem> input = std::make_shared<InputSystem>();
    std::shared_ptr<UiSystem> ui = std::make_shared<UiSystem>();
    EventSystem* events = nullptr;

    void SetUp() override {
        App::SetScreenSize(1080, 1920);
        rt.AddSystem(input); // input first: the UI reads this frame's touches
        rt.AddSystem(ui);
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    // Pass raycaster = false for a canvas without a GraphicRaycaster. Refresh comes last, after
    // the sorting order is set and the raycaster is added.
    Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, bool raycaster = true) {
        GameObject* o = GameObject::Create(name);
        auto* canvas = o->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        if (raycaster) o->AddComponent<GraphicRaycaster>();
        canvas->Refresh();
        return canvas;
    }

    // A node whose lower-left corner is (x, y) from its parent's lower-left corner.
    static RectTransform* Box(Component& parent, const std::string& name, float x, float y, float w, float h) {
        RectTransform* rt = RectTransform::Create(name, &parent.GetTransform());
        // With both anchors on the parent's lower-left corner the size delta is the plain size,
        // and with the pivot at zero the anchored position is the box's own lower-left corner. For
        // example, (50, 50, 200, 60) spans (50, 50) to (250, 110) in the parent.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        return rt;
    }
    static UiImage* ImageBox(Component& parent, const std::string& name, float x, float y, float w, float h,
                             Color color = Color::White()) {
        UiImage* image = Box(parent, name, x, y, w, h)->GetGameObject().AddComponent<UiImage>();
        image->color = color;
        return image;
    }

    // Names of the objects hit at p, in the order RaycastAll returns them. A result whose object
    // is gone gives "<dead>" instead of being dereferenced.
    static std::vector<std::string> HitNames(Vector2 p) {
        std::vector<std::string> names;
        for (const RaycastResult& r : GraphicRaycast::RaycastAll(p))
            names.push_back(r.gameObject ? r.gameObject->Name() : "<dead>");
        return names;
    }

    void Frame() { rt.Frame(1.0f / 60); }
    // Down, MoveTo and Up each run one frame after injecting the touch, so a test can check the
    // outcome as soon as the call returns.
    void Down(Vector2 p, int finger = 0) {
        input->InjectTouch(finger, TouchAction::Down, p);
        Frame();
    }
    void MoveTo(Vector2 p, int finger = 0) {
        input->InjectTouch(finger, TouchAction::Move, p);
        Frame();
    }
    void Up(Vector2 p, int finger = 0) {
        input->InjectTouch(finger, TouchAction::Up, p);
        Frame();
    }
    // Takes two frames, so the press and the release are never handled in the same one.
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
    }
};

// The tolerance is absolute and applies to each field separately. The checks do not stop at the
// first mismatch, so one failure shows every field that is off.
inline void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol) << label;
    EXPECT_NEAR(actual.y, expected.y, tol) << label;
    EXPECT_NEAR(actual.width, expected.width, tol) << label;
    EXPECT_NEAR(actual.height, expected.height, tol) << label;
}

} // namespace ui_test

namespace ui_test {

// One quad of a UI draw list, read back with the command that draws it.
struct DrawnQuad {
    engine::Rect bounds;
    float uMin, uMax, vMin, vMax;
    float vAtBottomLeft; // tells which way up the texture is mapped
    // Colour of the quad's first vertex; the other three are not compared with it.
    std::uint32_t rgba;
    engine::UiDrawCommand command;
};

// Splits the list into quads, assuming four consecutive vertices and six indices for each, both in
// the same order. An empty list gives an empty result.
inline std::vector<DrawnQuad> Quads(const engine::UiDrawList& list) {
    std::vector<DrawnQuad> out;
    const auto& v = list.Vertices();
    for (size_t q = 0; q + 3 < v.size(); q += 4) {
        DrawnQuad d{};
        // Bounds start from the first vertex and grow over all four, so the result does not depend
        // on the order of the corners.
        float x0 = v[q].x, x1 = v[q].x, y0 = v[q].y, y1 = v[q].y;
        d.uMin = d.uMax = v[q].u;
        d.vMin = d.vMax = v[q].v;
        for (size_t k = q; k < q + 4; ++k) {
            x0 = std::min(x0, v[k].x), x1 = std::max(x1, v[k].x), y0 = std::min(y0, v[k].y), y1 = std::max(y1, v[k].y);
            d.uMin = std::min(d.uMin, v[k].u), d.uMax = std::max(d.uMax, v[k].u);
            d.vMin = std::min(d.vMin, v[k].v), d.vMax = std::max(d.vMax, v[k].v);
        }
        d.bounds = engine::Rect::MinMax({x0, y0}, {x1, y1});
        // Unlike the bounds, this relies on the first vertex being the bottom-left corner.
        d.vAtBottomLeft = v[q].v;
        d.rgba = v[q].rgba;
        // Finds the command through the quad's first index. The third quad has q = 8, so its
        // indices start at 8 / 4 * 6 = 12, and a command with firstIndex 6 and indexCount 12
        // covers it because 12 lies in 6 to 17. If no command covers the quad, the command keeps
        // its default value.
        auto firstIndex = static_cast<std::uint32_t>(q / 4 * 6);
        for (const auto& c : list.Commands())
            if (firstIndex >= c.firstIndex && firstIndex < c.firstIndex + c.indexCount) d.command = c;
        out.push_back(d);
    }
    return out;
}

// Alpha sits in the top byte of the packed colour: 0x80FFFFFF gives 128.
inline std::uint32_t Alpha8(std::uint32_t rgba) { return rgba >> 24; }

} // namespace ui_test
