// The obstacle prop: when made, it picks one of its obstacle models and puts it
// in a random lane, or on the centre line for the model that always sits there.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class BufferSpeedDown : public engine::Component {
public:
    static constexpr float LaneHalfWidth = 3;

    engine::Handle<engine::GameObject> m_Transform; // where the model goes; this object when unset
    std::vector<std::string> BuffNames;             // resource names of the obstacle models
    int StayCenter = 0;                             // index in BuffNames of the centre-line model

    // The model placed by Awake (empty when its resource is missing).
    engine::GameObject* Model() const { return m_model.Get(); }

protected:
    void Awake() override;

private:
    engine::Handle<engine::GameObject> m_model;
};

} // namespace game
