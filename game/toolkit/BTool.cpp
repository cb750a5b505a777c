/*
 * Offers one entry point for tweens and motions, plus a few camera, parsing and canvas helpers.
 * Apart from the untimed Scale, the short overloads fill in defaults and forward to the fullest
 * one of their group, which fetches the object's component of the matching kind through Tween and
 * hands it the request. The timer needs a live BTool: Instance creates a host object on demand,
 * and its Update raises TimerEvent once per frame. The host and the interface camera are kept in
 * handles and are created or looked up again when those come up empty.
 */
#include "game/toolkit/BTool.h"

#include <cctype>
#include <charconv>
#include <string_view>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/toolkit/FitScreen.h"
#include "game/toolkit/StartAlpha.h"
#include "game/toolkit/StartMove.h"
#include "game/toolkit/StartMoveUIAnchored.h"
#include "game/toolkit/StartParabola.h"
#include "game/toolkit/StartScale.h"
#include "game/toolkit/StartShake.h"
#include "game/toolkit/StartSwing.h"
#include "game/toolkit/VectorEquality.h"

namespace game {

namespace {

engine::Handle<BTool>& InstanceSlot() {
    static engine::Handle<BTool> instance;
    return instance;
}

engine::Handle<engine::Camera>& UICameraSlot() {
    static engine::Handle<engine::Camera> camera;
    return camera;
}

// The object's tween component of kind T; a new one stays disabled until started.
template <class T> T& Tween(engine::Transform& trans) {
    // One component per kind and object: a second request reuses the first component instead of
    // stacking another that would work on the same object. The stop functions come through here
    // too, so stopping an object that never had such a tween adds a disabled one.
    engine::GameObject& object = trans.GetGameObject();
    if (T* existing = object.GetComponent<T>()) return *existing;
    T* added = object.AddComponent<T>();
    added->SetEnabled(false);
    return *added;
}

std::array<engine::Vector3, 4> SidesThrough(const engine::Camera* camera, const char* which) {
    // A missing camera yields four zero vectors, so a caller cannot tell that case from the values
    // alone.
    if (!camera) {
        engine::Log::Warning("BTool: no ", which, " camera for the screen sides");
        return {};
    }
    // The points are the middles of the left, top, right and bottom edges, in that order; the
    // array carries no other labels, so the order must stay.
    return {camera->ViewportToWorldPoint({0, 0.5f, 0}), camera->ViewportToWorldPoint({0.5f, 1, 0}),
            camera->ViewportToWorldPoint({1, 0.5f, 0}), camera->ViewportToWorldPoint({0.5f, 0, 0})};
}

// Surrounding white space allowed, as the platform's number parsing does.
std::string_view Trimmed(const std::string& value) {
    // The result is a view into the argument's characters and must not outlive that string. The
    // casts to unsigned char matter because isspace is undefined for negative char values.
    std::string_view s(value);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// from_chars takes '-' but not '+'.
std::string_view WithoutPlus(std::string_view s) {
    // "+-5" keeps its plus so that from_chars refuses it; dropping the sign would let -5 pass. A
    // lone "+" stays as well and fails to parse.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

} // namespace

// ---- position -------------------------------------------------------------

void BTool::Move(Transform& trans, Vector3 toPos, bool useWorldPos) {
    // Without a time the move still goes through the tween component, with time 0 and a linear
    // curve; once a time is given, the default curve is ExpoEaseOut.
    Move(trans, toPos, 0, useWorldPos, EaseType::Linear, {}, true, true, true);
}
void BTool::Move(Transform& trans, Vector3 toPos, float time, bool useWorldPos) {
    Move(trans, toPos, time, useWorldPos, EaseType::ExpoEaseOut, {}, true, true, true);
}
void BTool::Move(Transform& trans, Vector3 toPos, float time, bool useWorldPos, EaseType method) {
    Move(trans, toPos, time, useWorldPos, method, {}, true, true, true);
}
void BTool::Move(Transform& trans, Vector3 toPos, float time, bool useWorldPos, EndHandler endEvent) {
    // The handler is taken by value and moved at each forwarding step, so captured state is not
    // copied again on its way down.
    Move(trans, toPos, time, useWorldPos, EaseType::ExpoEaseOut, std::move(endEvent), true, true, true);
}
void BTool::Move(Transform& trans, Vector3 toPos, float time, bool useWorldPos, EaseType method,
                 EndHandler endEvent) {
    Move(trans, toPos, time, useWorldPos, method, std::move(endEvent), true, true, true);
}
void BTool::Move(Transform& trans, Vector3 toPos, float time, bool useWorldPos, EaseType method,
                 EndHandler endEvent, bool xEnable, bool yEnable, bool zEnable) {
    Tween<StartMove>(trans).Move(toPos, time, useWorldPos, method, std::move(endEvent), xEnable, yEnable, zEnable);
}
void BTool::StopMove(Transform& trans) { Tween<StartMove>(trans).StopMove(); }

// ---- anchored position ------------------------------------------------------

void BTool::MoveUIAnchored(Transform& trans, Vector2 toPos) {
    MoveUIAnchored(trans, toPos, 0, EaseType::Linear, {}, true, true);
}
void BTool::MoveUIAnchored(Transform& trans, Vector2 toPos, float time) {
    MoveUIAnchored(trans, toPos, time, EaseType::ExpoEaseOut, {}, true, true);
}
void BTool::MoveUIAnchored(Transform& trans, Vector2 toPos, float time, EaseType method) {
    MoveUIAnchored(trans, toPos, time, method, {}, true, true);
}
void BTool::MoveUIAnchored(Transform& trans, Vector2 toPos, float time, EndHandler endEvent) {
    MoveUIAnchored(trans, toPos, time, EaseType::ExpoEaseOut, std::move(endEvent), true, true);
}
void BTool::MoveUIAnchored(Transform& trans, Vector2 toPos, float time, EaseType method, EndHandler endEvent) {
    MoveUIAnchored(trans, toPos, time, method, std::move(endEvent), true, true);
}
void BTool::MoveUIAnchored(Transform& trans, Vector2 toPos, float time, EaseType method, EndHandler endEvent,
                           bool xEnable, bool yEnable) {
    Tween<StartMoveUIAnchored>(trans).Move(toPos, time, method, std::move(endEvent), xEnable, yEnable);
}
// StartMoveUIAnchored is a component apart from StartMove, so this leaves a plain position tween
// alone, and StopMove leaves an anchored one alone.
void BTool::StopMoveUI(Transform& trans) { Tween<StartMoveUIAnchored>(trans).StopMove(); }

// ---- scale ----------------------------------------------------------------

void BTool::Scale(Transform& trans, Vector3 toScale) {
    // A zero scale first switches off the object's FitScreen, if it has one; a later nonzero scale
    // does not switch it on again here. The scale is then written directly, with no StartScale and
    // no end handler involved.
    if (IsZeroVector(toScale))
        if (auto* fit = trans.GetGameObject().GetComponent<FitScreen>()) fit->SetEnabled(false);
    trans.SetLocalScale(toScale);
}
void BTool::Scale(Transform& trans, Vector3 toScale, float time) {
    // Timed scaling defaults to a linear curve, where timed moves default to ExpoEaseOut.
    Scale(trans, toScale, time, EaseType::Linear, {});
}
void BTool::Scale(Transform& trans, Vector3 toScale, float time, EaseType method) {
    Scale(trans, toScale, time, method, {});
}
void BTool::Scale(Transform& trans, Vector3 toScale, float time, EndHandler endEvent) {
    Scale(trans, toScale, time, EaseType::Linear, std::move(endEvent));
}
void BTool::Scale(Transform& trans, Vector3 toScale, float time, EaseType method, EndHandler endEvent) {
    Tween<StartScale>(trans).Scale(toScale, time, method, std::move(endEvent));
}
void BTool::StopScale(Transform& trans) { Tween<StartScale>(trans).StopScale(); }

// ---- opacity ----------------------------------------------------------------

void BTool::Alpha(Transform& trans, float toAlpha) { Alpha(trans, toAlpha, 0, EaseType::Linear, {}, false); }
void BTool::Alpha(Transform& trans, float toAlpha, float time) {
    Alpha(trans, toAlpha, time, EaseType::Linear, {}, false);
}
void BTool::Alpha(Transform& trans, float toAlpha, float time, EaseType method) {
    Alpha(trans, toAlpha, time, method, {}, false);
}
void BTool::Alpha(Transform& trans, float toAlpha, float time, EndHandler endEvent) {
    Alpha(trans, toAlpha, time, EaseType::Linear, std::move(endEvent), false);
}
void BTool::Alpha(Transform& trans, float toAlpha, float time, EaseType method, EndHandler endEvent) {
    Alpha(trans, toAlpha, time, method, std::move(endEvent), false);
}
void BTool::Alpha(Transform& trans, float toAlpha, float time, EaseType method, EndHandler endEvent,
                  bool destroySelfWhenFinish) {
    // Even the call without a time comes through here, with time 0, unlike the untimed Scale. Only
    // the overload that takes destroySelfWhenFinish can pass true; the shorter ones pass false.
    Tween<StartAlpha>(trans).Alpha(toAlpha, time, method, std::move(endEvent), destroySelfWhenFinish);
}

// ---- procedural motions ---------------------------------------------------------

void BTool::Rotate(Transform& trans, Vector3 toAngle, float time, bool useWorldAngle) {
    Rotate(trans, toAngle, time, useWorldAngle, StartRotate::Method::Smooth, {});
}
void BTool::Rotate(Transform& trans, Vector3 toAngle, float time, bool useWorldAngle, StartRotate::Method method) {
    Rotate(trans, toAngle, time, useWorldAngle, method, {});
}
void BTool::Rotate(Transform& trans, Vector3 toAngle, float time, bool useWorldAngle, EndHandler endEvent) {
    Rotate(trans, toAngle, time, useWorldAngle, StartRotate::Method::Smooth, std::move(endEvent));
}
void BTool::Rotate(Transform& trans, Vector3 toAngle, float time, bool useWorldAngle, StartRotate::Method method,
                   EndHandler endEvent) {
    Tween<StartRotate>(trans).Rotate(toAngle, time, useWorldAngle, method, std::move(endEvent));
}
void BTool::AddAngle(Transform& trans, float addValue, float speed) { AddAngle(trans, addValue, speed, {}); }
void BTool::AddAngle(Transform& trans, float addValue, float speed, EndHandler endEvent) {
    // AddAngle and Rotate use the same StartRotate component of the object, so they are two
    // requests to one component rather than motions on separate ones.
    Tween<StartRotate>(trans).AddAngle(addValue, speed, std::move(endEvent));
}

void BTool::Parabola(Transform& trans, Vector3 toPos, float height, float speed, bool useWorldPos) {
    // The overloads without a bounce flag pass false and an elasticity of 0.5.
    Parabola(trans, toPos, height, speed, useWorldPos, false, 0.5f, {});
}
void BTool::Parabola(Transform& trans, Vector3 toPos, float height, float speed, bool useWorldPos,
                     EndHandler endEvent) {
    Parabola(trans, toPos, height, speed, useWorldPos, false, 0.5f, std::move(endEvent));
}
void BTool::Parabola(Transform& trans, Vector3 toPos, float height, float speed, bool useWorldPos, bool isBounce,
                     float elasticity) {
    Parabola(trans, toPos, height, speed, useWorldPos, isBounce, elasticity, {});
}
void BTool::Parabola(Transform& trans, Vector3 toPos, float height, float speed, bool useWorldPos, bool isBounce,
                     float elasticity, EndHandler endEvent) {
    Tween<StartParabola>(trans).Move(toPos, height, speed, useWorldPos, isBounce, elasticity, std::move(endEvent));
}

void BTool::Shake(Transform& trans, float offset, float time) { Shake(trans, offset, time, true, EndHandler{}); }
void BTool::Shake(Transform& trans, float offset, float time, EndHandler endEvent) {
    Shake(trans, offset, time, true, std::move(endEvent));
}
void BTool::Shake(Transform& trans, float offset, float time, bool useScale, EndHandler endEvent) {
    Tween<StartShake>(trans).Shake(offset, time, useScale, std::move(endEvent));
}

void BTool::Swing(Transform& trans, float offsetAngle, float speed, float time) {
    Swing(trans, offsetAngle, speed, time, {});
}
void BTool::Swing(Transform& trans, float offsetAngle, float speed, float time, EndHandler endEvent) {
    Tween<StartSwing>(trans).Swing(offsetAngle, speed, time, std::move(endEvent));
}

// ---- the timer host ---------------------------------------------------------------

BTool* BTool::Instance() {
    engine::Handle<BTool>& instance = InstanceSlot();
    // The handle is empty before the first call and after OnDestroy has reset it, and the host is
    // then created anew. A null result means that the object could not be created, and callers
    // have to check for it.
    if (!instance) {
        engine::GameObject* host = engine::GameObject::Create("BTool");
        if (!host) return nullptr;
        instance = host->AddComponent<BTool>();
    }
    return instance.Get();
}

void BTool::Awake() { GetGameObject().MarkPersistent(); }

void BTool::OnDestroy() {
    engine::Handle<BTool>& instance = InstanceSlot();
    // Only the instance held in the slot clears it; a second BTool being destroyed leaves the
    // current host in place.
    if (instance.Get() == this) instance.Reset();
}

void BTool::Update() {
    if (!TimerEvent.Empty()) TimerEvent();
}

// Raises the same event as Update, but on demand; a call in a frame in which Update also runs
// fires the handlers twice.
void BTool::TimerRun() {
    if (!TimerEvent.Empty()) TimerEvent();
}

// ---- cameras, canvas and device -------------------------------------------------------

engine::Camera* BTool::UICamera() {
    engine::Handle<engine::Camera>& camera = UICameraSlot();
    // The tagged object is searched for only while the handle is empty. If there is none, the
    // result is null and the next call searches again, so a camera that appears later is still
    // found.
    if (!camera)
        if (engine::GameObject* tagged = engine::GameObject::FindWithTag("UICamera"))
            camera = tagged->GetComponent<engine::Camera>();
    return camera.Get();
}

void BTool::ApplicationSetup() {
    if (hasSetup) return;
    hasSetup = true;
    // Nothing to change on a device: it does not run in the background and keeps its own sleep timeout.
}

std::array<engine::Vector3, 4> BTool::ScreenWorldSides() { return SidesThrough(engine::Camera::Main(), "main"); }

std::array<engine::Vector3, 4> BTool::ScreenUISides() { return SidesThrough(UICamera(), "interface"); }

// Any state other than NotReachable counts, so this tells that a network is there, not that a
// given server answers.
bool BTool::IsNetWorkOK() { return engine::App::InternetReachability() != engine::Reachability::NotReachable; }

std::string BTool::DeviceId() { return {}; }

bool BTool::IsInt(const std::string& value) {
    std::string_view s = WithoutPlus(Trimmed(value));
    if (s.empty()) return false;
    std::int32_t parsed = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    // Both tests are needed: "12.5" parses as 12 without an error but stops at the point, while
    // "2147483648" is read to its end but does not fit in 32 bits. " +42 " passes, since the
    // spaces and the plus are gone by now.
    return error == std::errc{} && end == s.data() + s.size();
}

bool BTool::IsFloat(const std::string& value) {
    // Group separators in the whole part are allowed ("1,234.5"), as the platform's float parsing does.
    std::string digits;
    // Commas are dropped only after a digit and before a point or exponent: "1,234.5" becomes
    // "1234.5". In ",5" or "1.2,3" the comma stays and from_chars stops at it, so the text is
    // refused. Group sizes are not checked: "1,2" passes as 12.
    bool whole = true, sawDigit = false;
    for (char ch : WithoutPlus(Trimmed(value))) {
        if (ch == '.' || ch == 'e' || ch == 'E') whole = false;
        if (ch == ',' && whole && sawDigit) continue;
        sawDigit = sawDigit || std::isdigit(static_cast<unsigned char>(ch));
        digits.push_back(ch);
    }
    std::string_view s(digits);
    if (s.empty()) return false;
    float parsed = 0;
    // Magnitudes too small for a float report result_out_of_range too, so "1e-99" is accepted just
    // as "1e99" is.
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), parsed, std::chars_format::general);
    // Too large a magnitude still reads as a number (an infinity), as the platform's parser has it.
    return (error == std::errc{} || error == std::errc::result_out_of_range) && end == s.data() + s.size();
}

// Each call creates another canvas object, while an event system is created only if the search
// finds none, so repeated calls share one.
engine::Canvas* BTool::CreateCanvas(float resolutionX, float resolutionY) {
    engine::GameObject* object = engine::GameObject::Create("CanvasCustom");
    if (!object) return nullptr;
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {resolutionX, resolutionY};
    scaler->screenMatchMode = engine::ScreenMatchMode::MatchWidthOrHeight;
    scaler->matchWidthOrHeight = 1;
    object->AddComponent<engine::GraphicRaycaster>();
    // Refresh comes after the render mode and the scaler settings, so that it finds them in place.
    canvas->Refresh();
    // The engine's event system reads touches and the mouse itself: no separate input modules.
    if (!engine::FindObjectOfType<engine::EventSystem>(true))
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    return canvas;
}

} // namespace game
