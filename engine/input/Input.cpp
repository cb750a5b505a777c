/*
 * Forwards input queries to the current InputSystem, looked up on each call and not kept, so a
 * change of system takes effect at the next query. With none, counts are 0, lists are empty, the
 * mouse position is a default one, and button and key tests are false.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"

namespace engine {

int Input::TouchCount() {
    InputSystem* s = System();
    return s ? s->TouchCount() : 0;
}

Touch Input::GetTouch(int index) {
    if (InputSystem* s = System()) return s->GetTouch(index);
    // The one query here that warns: a loop bounded by TouchCount does not reach it, as the count
    // is 0 without a system.
    Log::Warning("input: GetTouch(", index, ") with no input system");
    return {};
}

std::vector<Touch> Input::Touches() {
    InputSystem* s = System();
    return s ? s->Touches() : std::vector<Touch>{};
}

Vector2 Input::MousePosition() {
    InputSystem* s = System();
    return s ? s->MousePosition() : Vector2{};
}

bool Input::GetMouseButton(int button) {
    InputSystem* s = System();
    return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    InputSystem* s = System();
    return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    InputSystem* s = System();
    return s && s->GetMouseButtonUp(button);
}

bool Input::GetKey(Key key) {
    InputSystem* s = System();
    return s && s->GetKey(key);
}
bool Input::GetKeyDown(Key key) {
    InputSystem* s = System();
    return s && s->GetKeyDown(key);
}
bool Input::GetKeyUp(Key key) {
    InputSystem* s = System();
    return s && s->GetKeyUp(key);
}
bool Input::AnyKey() {
    InputSystem* s = System();
    return s && s->AnyKey();
}

} // namespace engine
