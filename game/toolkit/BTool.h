// The toolkit's entry point. Static operations animate one object each (move,
// anchored move, scale, fade, rotate, parabola, shake, swing) through a tween
// component that lives on that object: the object's component of the kind is
// reused, or attached (disabled until started) when it has none. Beside them:
// a persistent "BTool" object that calls registered per-frame timers, the
// interface camera lookup, a ready-made screen canvas and a few device queries.
// Read next: StartMove.h (the eased tween step), StartRotate.h (procedural motions).
#pragma once

#include <array>
#include <concepts>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/toolkit/BTween.h"
#include "game/toolkit/StartRotate.h"
#include "game/toolkit/TimerDelegate.h"

namespace engine {
class Camera;
class Canvas;
} // namespace engine

namespace game {

class BTool : public engine::Component {
public:
    using EaseType = BTween::EaseType;
    using EndHandler = BTween::EndHandler;
    using Transform = engine::Transform;
    using Vector2 = engine::Vector2;
    using Vector3 = engine::Vector3;

    // Position; a time of 0 (or none) jumps at once and calls nothing.
    static void Move(Transform& trans, Vector3 toPos, bool useWorldPos);
    static void Move(Transform& trans, Vector3 toPos, float time, bool useWorldPos);
    static void Move(Transform& trans, Vector3 toPos, float time, bool useWorldPos, EaseType method);
    static void Move(Transform& trans, Vector3 toPos, float time, bool useWorldPos, EndHandler endEvent);
    static void Move(Transform& trans, Vector3 toPos, float time, bool useWorldPos, EaseType method,
                     EndHandler endEvent);
    static void Move(Transform& trans, Vector3 toPos, float time, bool useWorldPos, EaseType method,
                     EndHandler endEvent, bool xEnable, bool yEnable, bool zEnable);
    static void StopMove(Transform& trans);

    // Anchored position of a screen element.
    static void MoveUIAnchored(Transform& trans, Vector2 toPos);
    static void MoveUIAnchored(Transform& trans, Vector2 toPos, float time);
    static void MoveUIAnchored(Transform& trans, Vector2 toPos, float time, EaseType method);
    static void MoveUIAnchored(Transform& trans, Vector2 toPos, float time, EndHandler endEvent);
    static void MoveUIAnchored(Transform& trans, Vector2 toPos, float time, EaseType method, EndHandler endEvent);
    static void MoveUIAnchored(Transform& trans, Vector2 toPos, float time, EaseType method, EndHandler endEvent,
                               bool xEnable, bool yEnable);
    static void StopMoveUI(Transform& trans);

    // Local scale. Without a time it is set at once and a running scale tween
    // goes on; a scale to nothing switches the object's FitScreen off first.
    static void Scale(Transform& trans, Vector3 toScale);
    static void Scale(Transform& trans, Vector3 toScale, float time);
    static void Scale(Transform& trans, Vector3 toScale, float time, EaseType method);
    static void Scale(Transform& trans, Vector3 toScale, float time, EndHandler endEvent);
    static void Scale(Transform& trans, Vector3 toScale, float time, EaseType method, EndHandler endEvent);
    static void StopScale(Transform& trans);

    // Opacity of everything the object and its active descendants draw.
    static void Alpha(Transform& trans, float toAlpha);
    static void Alpha(Transform& trans, float toAlpha, float time);
    static void Alpha(Transform& trans, float toAlpha, float time, EaseType method);
    static void Alpha(Transform& trans, float toAlpha, float time, EndHandler endEvent);
    static void Alpha(Transform& trans, float toAlpha, float time, EaseType method, EndHandler endEvent);
    static void Alpha(Transform& trans, float toAlpha, float time, EaseType method, EndHandler endEvent,
                      bool destroySelfWhenFinish);

    static void Rotate(Transform& trans, Vector3 toAngle, float time, bool useWorldAngle);
    static void Rotate(Transform& trans, Vector3 toAngle, float time, bool useWorldAngle, StartRotate::Method method);
    static void Rotate(Transform& trans, Vector3 toAngle, float time, bool useWorldAngle, EndHandler endEvent);
    static void Rotate(Transform& trans, Vector3 toAngle, float time, bool useWorldAngle, StartRotate::Method method,
                       EndHandler endEvent);
    static void AddAngle(Transform& trans, float addValue, float speed);
    static void AddAngle(Transform& trans, float addValue, float speed, EndHandler endEvent);

    static void Parabola(Transform& trans, Vector3 toPos, float height, float speed, bool useWorldPos);
    static void Parabola(Transform& trans, Vector3 toPos, float height, float speed, bool useWorldPos,
                         EndHandler endEvent);
    static void Parabola(Transform& trans, Vector3 toPos, float height, float speed, bool useWorldPos, bool isBounce,
                         float elasticity);
    static void Parabola(Transform& trans, Vector3 toPos, float height, float speed, bool useWorldPos, bool isBounce,
                         float elasticity, EndHandler endEvent);

    static void Shake(Transform& trans, float offset, float time);
    static void Shake(Transform& trans, float offset, float time, EndHandler endEvent);
    // Exactly bool, so a lambda never reads as the flag.
    template <std::same_as<bool> B> static void Shake(Transform& trans, float offset, float time, B useScale) {
        Shake(trans, offset, time, useScale, EndHandler{});
    }
    static void Shake(Transform& trans, float offset, float time, bool useScale, EndHandler endEvent);

    static void Swing(Transform& trans, float offsetAngle, float speed, float time);
    static void Swing(Transform& trans, float offsetAngle, float speed, float time, EndHandler endEvent);

    // The persistent timer host, made on first use (and again after its object died).
    static BTool* Instance();

    // Per-frame timers, called in the order added, once per frame, until removed.
    // A target added twice runs twice; removal takes out its last occurrence.
    TimerDelegate TimerEvent;
    TimerDelegate::Id AddTimer(std::function<void()> fn) { return TimerEvent.Add(std::move(fn)); }
    void AddTimer(void (*fn)()) { TimerEvent.Add(fn); }
    template <class T> void AddTimer(T* object, void (T::*method)()) { TimerEvent.Add(object, method); }
    void RemoveTimer(TimerDelegate::Id id) { TimerEvent.Remove(id); }
    void RemoveTimer(void (*fn)()) { TimerEvent.Remove(fn); }
    template <class T> void RemoveTimer(T* object, void (T::*method)()) { TimerEvent.Remove(object, method); }
    // Calls the timers once, now.
    void TimerRun();

    // The camera of the object tagged "UICamera"; null while there is none (looked up again next time).
    static engine::Camera* UICamera();
    // Once per process. The engine has no editing host, so this is the device
    // set-up: no running in the background, the device's own sleep timeout.
    static void ApplicationSetup();
    static bool HasSetup() { return hasSetup; }
    // Middles of the left, top, right and bottom screen edges in world space,
    // through the main camera (or the interface camera); zeros without one.
    static std::array<Vector3, 4> ScreenWorldSides();
    static std::array<Vector3, 4> ScreenUISides();
    static bool IsNetWorkOK();
    // The device identifier is only given out inside an editing host: empty here.
    static std::string DeviceId();
    static bool IsInt(const std::string& value);
    static bool IsFloat(const std::string& value);
    // A "CanvasCustom" overlay canvas scaled to the height of the reference
    // resolution, taking pointer input; adds an "EventSystem" when the scene has none.
    static engine::Canvas* CreateCanvas(float resolutionX, float resolutionY);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline bool hasSetup = false;
};

} // namespace game
