/*
 * Builds the track props in code and registers a builder for each under its resource name. A
 * pick-up is a root on the drum axis that carries the trigger and Buffer, with a child that just
 * shows the mesh. Obstacles are split instead into a picker prefab and separate model prefabs with
 * their own trigger, body and Buffer. Meshes and materials are created once and shared, so
 * altering one at run time alters every prop that uses it. The obstacle names, the model table and
 * kObstacleStayCenter rely on one common order.
 */
#include "game/content/props/PropContent.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/props/EffectMotion.h"
#include "game/props/Buffer.h"
#include "game/props/BufferSpeedDown.h"
#include "game/race/SceneControl.h"

namespace game {

namespace {

using namespace engine;

constexpr float kSurface = SceneControl::LANDRADIUS; // the road, measured from the drum axis
// Light enough that the knock (a force of 20 to 29 for one step) throws it a few metres.
constexpr float kObstacleMass = 0.07f;

Matrix4 At(Vector3 p, Vector3 euler = {}, Vector3 scale = Vector3::One()) {
    return Matrix4::TRS(p, Quaternion::Euler(euler), scale);
}

// Meshes are shared by every instance of their prop: built on first use.
template <std::shared_ptr<Mesh> (*Build)()> std::shared_ptr<Mesh> Once() {
    // Build is a template argument, so each mesh function gets its own static here and the ramp
    // and the barrel never share a slot.
    static const std::shared_ptr<Mesh> mesh = Build();
    return mesh;
}

// The colours are given to the meshes, so one white material can serve props of different colours.
std::shared_ptr<Material> Lit() {
    static const auto m = Material::Create(Color::White(), true);
    return m;
}
std::shared_ptr<Material> Glow() {
    static const auto m = Material::Create(Color::White(), false);
    return m;
}

GameObject* AddModel(GameObject* parent, const char* name, Vector3 position, std::shared_ptr<Mesh> mesh,
                     std::shared_ptr<Material> material) {
    GameObject* o = GameObject::Create(name, &parent->GetTransform());
    o->GetTransform().SetLocalPosition(position);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = std::move(material);
    return o;
}

// A pick-up's root sits on the drum axis, so the spawner's tilt moves it along
// the road and its lane moves it across; the trigger is lifted to the road.
GameObject* PickUpRoot(BuffType type, Vector3 triggerSize) {
    GameObject* root = GameObject::Create(BuffResourceName(type));
    root->AddComponent<Buffer>()->m_BuffType = type;
    auto* trigger = root->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize(triggerSize);
    // The box is centred on this point, so adding half the height rests its lower face on the
    // road: the ramp's 1.2 high trigger is centred 0.6 above kSurface.
    trigger->SetCenter({0, kSurface + triggerSize.y / 2, 0});
    return root;
}

std::shared_ptr<Mesh> RampMesh() {
    MeshBuilder b;
    b.AddWedge({2.8f, 0.8f, 3}, Color::Hex(0xF29B1D));
    // The wedge rises 0.8 over a length of 3, about 0.27 per unit or 15 degrees. The chevrons
    // follow it with 0.26 per unit and a 15 degree tilt, so their centres climb from 0.21 at z =
    // -0.8 to 0.68 at z = 1. A new wedge size needs new numbers here.
    for (float z : {-0.8f, 0.1f, 1.0f}) // chevrons painted up the slope
        b.AddBox({}, {2.0f, 0.03f, 0.22f}, Color::Hex(0xFFE45C), At({0, 0.42f + z * 0.26f, z}, {-15, 0, 0}));
    b.AddBox({}, {0.12f, 0.9f, 3.0f}, Color::Hex(0x3A3A40), At({-1.46f, 0.35f, 0}));
    b.AddBox({}, {0.12f, 0.9f, 3.0f}, Color::Hex(0x3A3A40), At({1.46f, 0.35f, 0}));
    return b.BuildShared();
}

std::shared_ptr<Mesh> BoostPadMesh() {
    MeshBuilder b;
    b.AddBox({0, 0.03f, 0}, {3.0f, 0.06f, 3.2f}, Color::Hex(0x0C5E7A));
    // Two bars turned 35 degrees in opposite directions make one arrow head. They are 0.04 high
    // and centred at 0.08, so they lie exactly on the pad's top at 0.06.
    for (float z : {-1.0f, 0.0f, 1.0f})
        for (float side : {-1.0f, 1.0f}) // arrow heads pointing down the road
            b.AddBox({}, {1.0f, 0.04f, 0.22f}, Color::Hex(0x5CF2FF),
                     At({side * 0.4f, 0.08f, z}, {0, side * -35.0f, 0}));
    return b.BuildShared();
}

std::shared_ptr<Mesh> BubbleMesh() {
    MeshBuilder b;
    b.AddSphere({0.55f, 12, 8}, Color::Hex(0x6EC8FF));
    // The highlight's centre is about 0.47 from the middle; with its radius of 0.14 it reaches
    // 0.61 and so shows outside the 0.55 bubble.
    b.AddSphere({0.14f, 6, 4}, Color::White(), At({-0.2f, 0.25f, -0.35f}));
    return b.BuildShared();
}

std::shared_ptr<Mesh> RetardMesh() {
    MeshBuilder b; // an hourglass: slow sand
    b.AddCylinder({0.42f, 0.08f, 10, true}, Color::Hex(0x6A2C91), At({0, 0.5f, 0}));
    b.AddCylinder({0.42f, 0.08f, 10, true}, Color::Hex(0x6A2C91), At({0, -0.5f, 0}));
    b.AddCylinder({0.3f, 0.4f, 8, true}, Color::Hex(0xC77DFF), At({0, 0.24f, 0}));
    b.AddCylinder({0.12f, 0.14f, 8, false}, Color::Hex(0xE8C9FF), At({0, 0, 0}));
    b.AddCylinder({0.3f, 0.4f, 8, true}, Color::Hex(0xC77DFF), At({0, -0.24f, 0}));
    return b.BuildShared();
}

std::shared_ptr<Mesh> StarMesh() {
    std::vector<Vector2> star;
    // Ten corners, 36 degrees apart, alternate between tips at 0.6 and notches at 0.26. Starting
    // at 90 degrees puts the first tip straight up.
    for (int i = 0; i < 10; ++i) {
        const float a = kPi / 2 + i * kPi / 5;
        const float r = i % 2 == 0 ? 0.6f : 0.26f;
        star.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    MeshBuilder b;
    (void)b.AddExtrusion(star, 0.2f, Color::Hex(0xFFD21F));
    b.AddCylinder({0.72f, 0.05f, 16, false}, Color::Hex(0xFFF2A8), At({}, {90, 0, 0})); // the shield's rim
    return b.BuildShared();
}

GameObject* BuildFly() {
    GameObject* root = PickUpRoot(BuffType::Fly, {2.8f, 1.2f, 3});
    AddModel(root, "Ramp", {0, kSurface, 0}, Once<RampMesh>(), Lit());
    return root;
}

GameObject* BuildSpeedUp() {
    // The trigger has the pad's 3 by 3.2 footprint but stands 1.5 high, while the pad itself is
    // nearly flat.
    GameObject* root = PickUpRoot(BuffType::SpeedUp, {3, 1.5f, 3.2f});
    AddModel(root, "Pad", {0, kSurface, 0}, Once<BoostPadMesh>(), Glow());
    return root;
}

GameObject* BuildFloating(BuffType type, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, float spin) {
    GameObject* root = PickUpRoot(type, {1.8f, 2.2f, 1.8f});
    GameObject* model = AddModel(root, "PickUp", {0, kSurface + 1.1f, 0}, std::move(mesh), std::move(material));
    // The motion sits on the child, so spin and bob leave the root's trigger where it is. AddModel
    // has already set the position, which EffectMotion takes as its rest pose. The bob moves the
    // model's centre between 0.95 and 1.25 above the road, and at 0.8 cycles per second one swing
    // takes 1.25 seconds.
    auto* motion = model->AddComponent<EffectMotion>();
    motion->spin = spin;
    motion->bob = 0.15f;
    motion->rate = 0.8f;
    return root;
}

std::shared_ptr<Material> BubbleMaterial() {
    // A material of its own, because setting transparent on the shared Glow material would change
    // the boost pad and the star too. The lambda sets the flag once, before anyone receives the
    // pointer.
    static const auto m = [] {
        auto material = Material::Create(Color(1, 1, 1, 0.7f), false);
        material->transparent = true;
        return material;
    }();
    return m;
}

// The obstacle prop: its models carry the body, trigger and Buffer, so the lane
// a model takes is where it is hit and what flies off.
GameObject* BuildSpeedDown() {
    GameObject* root = GameObject::Create(BuffResourceName(BuffType::SpeedDown));
    GameObject* surface = GameObject::Create("Surface", &root->GetTransform());
    surface->GetTransform().SetLocalPosition({0, kSurface, 0});
    // The picker gets a mount at road height, unlike the pick-up roots on the axis, because the
    // obstacle models are built upwards from their own origin. StayCenter is 3, which counted from
    // zero is the barrier in the name list.
    auto* picker = root->AddComponent<BufferSpeedDown>();
    picker->m_Transform = surface;
    picker->BuffNames = ObstacleModelNames();
    picker->StayCenter = kObstacleStayCenter;
    return root;
}

GameObject* ObstacleModel(const std::string& name, std::shared_ptr<Mesh> mesh, Vector3 size) {
    // Keeps the part after the slash: "Obstacle/Cone" becomes "Cone". Without a slash, npos + 1
    // wraps to 0 and the whole name is kept.
    GameObject* o = GameObject::Create(name.substr(name.find('/') + 1));
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = Lit();
    auto* body = o->AddComponent<Rigidbody>();
    body->SetMass(kObstacleMass);
    body->SetUseGravity(false);
    body->SetEnabled(false); // off until the obstacle is hit: the trigger alone rides the drum
    body->SetAngularDrag(0.5f);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    // The model's origin is at its foot, so the box is raised by half its height to stand on the
    // same ground.
    box->SetCenter({0, size.y / 2, 0});
    o->AddComponent<Buffer>()->m_BuffType = BuffType::SpeedDown;
    return o;
}

std::shared_ptr<Mesh> ConeMesh() {
    MeshBuilder b;
    const Color orange = Color::Hex(0xFF6A13), white = Color::Hex(0xF7F7F7);
    b.AddBox({0, 0.04f, 0}, {0.7f, 0.08f, 0.7f}, orange);
    const float radii[] = {0.28f, 0.22f, 0.16f, 0.1f};
    // Four shrinking rings, each 0.22 high and spaced 0.22 apart, stack without gaps from the
    // base's top at 0.08 up to 0.96. The third one is the white band.
    for (int i = 0; i < 4; ++i)
        b.AddCylinder({radii[i], 0.22f, 10, i == 3}, i == 2 ? white : orange, At({0, 0.19f + i * 0.22f, 0}));
    return b.BuildShared();
}

std::shared_ptr<Mesh> BarrelMesh() {
    MeshBuilder b;
    b.AddCylinder({0.38f, 1.0f, 12, true}, Color::Hex(0x2F6FD0), At({0, 0.5f, 0}));
    for (float y : {0.25f, 0.75f}) b.AddCylinder({0.4f, 0.07f, 12, false}, Color::Hex(0xD8DDE6), At({0, y, 0}));
    // The label is 0.02 thick and centred at -0.39, so its back touches the barrel's radius of
    // 0.38 and its face stays outside.
    b.AddBox({}, {0.3f, 0.24f, 0.02f}, Color::Hex(0xFFD400), At({0, 0.5f, -0.39f})); // hazard label
    return b.BuildShared();
}

std::shared_ptr<Mesh> CrateMesh() {
    MeshBuilder b;
    const Color wood = Color::Hex(0xB07A3E), frame = Color::Hex(0x7A4E22);
    b.AddBox({0, 0.45f, 0}, {0.86f, 0.86f, 0.86f}, wood);
    for (float y : {0.04f, 0.86f})
        for (float z : {-0.42f, 0.42f}) b.AddBox({0, y, z}, {0.92f, 0.1f, 0.1f}, frame);
    // The brace spans -0.45 to -0.43 in z, just in front of the box face at -0.43, so it is not
    // buried in the wood.
    b.AddBox({}, {0.1f, 1.1f, 0.02f}, frame, At({0, 0.45f, -0.44f}, {0, 0, 45}));
    return b.BuildShared();
}

std::shared_ptr<Mesh> BarrierMesh() {
    MeshBuilder b;
    // Panels 0.4 wide at 0.4 steps join edge to edge from x = -1.2 to 1.2, with red on the even
    // ones.
    for (int i = 0; i < 6; ++i) // red and white panels
        b.AddBox({-1.0f + i * 0.4f, 0.7f, 0}, {0.4f, 0.36f, 0.12f}, i % 2 ? Color::White() : Color::Hex(0xE02020));
    for (float x : {-1.05f, 1.05f}) {
        b.AddBox({x, 0.35f, 0}, {0.1f, 0.7f, 0.1f}, Color::Hex(0x4A4A4A));
        b.AddBox({x, 0.04f, 0}, {0.2f, 0.08f, 0.6f}, Color::Hex(0x4A4A4A));
    }
    return b.BuildShared();
}

} // namespace

// The order is a contract: RegisterPropContent pairs these names with its model table by index,
// and kObstacleStayCenter is an index into them. Move the barrier and that constant must move too.
const std::vector<std::string>& ObstacleModelNames() {
    static const std::vector<std::string> names{"Obstacle/Cone", "Obstacle/Barrel", "Obstacle/Crate",
                                                "Obstacle/Barrier"};
    return names;
}

void RegisterPropContent() {
    Resources::RegisterPrefab(BuffResourceName(BuffType::Fly), BuildFly);
    Resources::RegisterPrefab(BuffResourceName(BuffType::SpeedUp), BuildSpeedUp);
    Resources::RegisterPrefab(BuffResourceName(BuffType::Bubble),
                              [] { return BuildFloating(BuffType::Bubble, Once<BubbleMesh>(), BubbleMaterial(), 40); });
    Resources::RegisterPrefab(BuffResourceName(BuffType::Retard),
                              [] { return BuildFloating(BuffType::Retard, Once<RetardMesh>(), Lit(), 60); });
    Resources::RegisterPrefab(BuffResourceName(BuffType::Invincible),
                              [] { return BuildFloating(BuffType::Invincible, Once<StarMesh>(), Glow(), 120); });
    Resources::RegisterPrefab(BuffResourceName(BuffType::SpeedDown), BuildSpeedDown);

    // The mesh is held as a function, so registering a model does not build its mesh; that waits
    // until the builder runs.
    struct Model {
        std::shared_ptr<Mesh> (*mesh)();
        Vector3 size;
    };
    const Model models[] = {{Once<ConeMesh>, {0.7f, 1.0f, 0.7f}},
                            {Once<BarrelMesh>, {0.8f, 1.0f, 0.8f}},
                            {Once<CrateMesh>, {0.9f, 0.9f, 0.9f}},
                            {Once<BarrierMesh>, {2.3f, 0.9f, 0.6f}}};
    const auto& names = ObstacleModelNames();
    // The loop runs over the names, so a new name needs a row in models at the same index. The
    // lambda copies its name and row because the models array is gone once this function returns.
    for (size_t i = 0; i < names.size(); ++i)
        Resources::RegisterPrefab(
            names[i], [name = names[i], model = models[i]] { return ObstacleModel(name, model.mesh(), model.size); });
}

} // namespace game
