/*
 * Builds each rider as an object tree: a node carrying the body, box, engine and rider components,
 * with a rig of mount points for the models below it. The human's node stands alone, and its
 * dynamic body may move only in height. A computer rider's node is kinematic and hangs from a seat
 * on a pivot, so turning the pivot carries it round the drum. Both builders end in Wire, which
 * links components that must already exist.
 */
#include "game/scenes/RaceRiders.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/GridPointer.h"
#include "game/race/SceneControl.h"
#include "game/riders/AIPlayer.h"
#include "game/riders/EngineAI.h"
#include "game/riders/EnginePower.h"
#include "game/riders/GamePlayer.h"

namespace game {

namespace {

using namespace engine;

// Wide enough that the push-aside of a ram (0.1 a report) takes more than seven reports to part them.
const Vector3 kBodySize{0.8f, 1.5f, 1.9f};

struct Rig {
    GameObject* mesh;
    GameObject* characterPoint;
    GameObject* motorbikePoint;
    GameObject* fire;
};

// Position and angles are local to the parent; a null parent gives a top-level object.
GameObject* Child(const char* name, GameObject* parent, Vector3 position = {}, Vector3 euler = {}) {
    GameObject* o = GameObject::Create(name, parent ? &parent->GetTransform() : nullptr);
    o->GetTransform().SetLocalPosition(position);
    o->GetTransform().SetLocalEulerAngles(euler);
    return o;
}

Rig BuildRig(GameObject* node) {
    Rig rig{};
    rig.mesh = Child("MotorbikeMesh", node, {}, {0, 180, Player::GridRoll});
    GameObject* upright = Child("Upright", rig.mesh, {}, {180, 0, 0});
    rig.characterPoint = Child("CharacterPoint", upright);
    rig.motorbikePoint = Child("MotorbikePoint", upright);
    rig.fire = Resources::Instantiate("MotoFire", &upright->GetTransform(), false);
    // The fire starts hidden. If its template is missing, the null travels through Wire into the
    // engine's MotoFire.
    if (rig.fire) {
        rig.fire->GetTransform().SetLocalPosition({0.18f, 0.5f, -1.0f});
        rig.fire->SetActive(false);
    }
    return rig;
}

void AddBody(GameObject* node, Rigidbody* body) {
    auto* box = node->AddComponent<BoxCollider>();
    box->SetSize(kBodySize);
    // Raising the centre by half the height puts the box's bottom at the node's origin: 1.5 high,
    // it spans y 0 to 1.5.
    box->SetCenter({0, kBodySize.y / 2, 0});
    body->SetFreezeRotation({true, true, true});
}

void Wire(Player& rider, EngineBasic& engine, GameObject* node, Rigidbody* body, const Rig& rig) {
    engine.m_Rigidbody = body;
    engine.m_Transform = node;
    engine.MotoFire = rig.fire;
    rider.m_Transform = node;
    rider.m_Engine = &engine;
    rider.MototbikeMesh = rig.mesh;
    rider.TransformCharacterPoint = rig.characterPoint;
    rider.TransformMotorbikePoint = rig.motorbikePoint;
}

} // namespace

GamePlayer* BuildHumanRider() {
    GameObject* node = GameObject::Create("GamePlayer");
    node->SetTag("Player");
    auto* body = node->AddComponent<Rigidbody>();
    body->SetMass(RaceRiderLayout::HumanMass);
    // Code places the rider across and along the road; physics owns only its height.
    body->SetFreezePosition({true, false, true});
    AddBody(node, body);
    auto* engine = node->AddComponent<EnginePower>();
    auto* rider = node->AddComponent<GamePlayer>();
    rider->PlayerIndex = 0;
    Wire(*rider, *engine, node, body, BuildRig(node));
    AddGridPointer(*node);
    return rider;
}

AIPlayer* BuildComputerRider(int index, GameObject* parent) {
    constexpr float kR = SceneControl::LANDRADIUS;
    // For a start angle a, the seat's local (y, z) is (R cos a, -R sin a). The pivot's turn about
    // x maps that to (R, 0), and the pivot's own -R offset brings it to the parent's origin. The
    // seat's opposite turn cancels the tilt, so the rider starts upright. Changing one of these
    // terms alone breaks the alignment.
    const float start = AIPlayer::StartPivotAngle * kDeg2Rad;
    GameObject* pivot =
        Child(("Center_" + std::to_string(index)).c_str(), parent, {0, -kR, 0}, {AIPlayer::StartPivotAngle, 0, 0});
    // On the drum surface, level with the human while the pivot is at its start angle.
    GameObject* seat =
        Child("Seat", pivot, {0, kR * std::cos(start), -kR * std::sin(start)}, {-AIPlayer::StartPivotAngle, 0, 0});
    // The index must be 1 to 5, as the lookup is unchecked: 1 gives lane -2 and 5 gives lane 1.
    // The lane sets both the node's x and xPoint, which must agree.
    const int lane = RaceRiderLayout::Lanes[static_cast<size_t>(index - 1)];
    GameObject* node = Child(("AIPlayer_" + std::to_string(index)).c_str(), seat, {static_cast<float>(lane), 0, 0});
    node->SetTag("Player");
    auto* body = node->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    AddBody(node, body);
    auto* engine = node->AddComponent<EngineAI>();
    engine->TransformCenter = pivot;
    auto* rider = node->AddComponent<AIPlayer>();
    rider->PlayerIndex = index;
    rider->xPoint = lane;
    rider->TransformCenter = pivot;
    Wire(*rider, *engine, node, body, BuildRig(node));
    return rider;
}

} // namespace game
