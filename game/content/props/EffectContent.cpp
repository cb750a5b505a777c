/*
 * Builds the bike effects out of simple meshes and registers one builder function per prefab name.
 * Each builder makes its mesh and material on its first call and keeps them in function statics,
 * so later instances share them and add only their own objects and motion. Four effects hang their
 * shape in a turned frame below the root, while the exhaust fire sits directly under its root. The
 * slow-down and impact effects also get a lifetime; the other three are given none here.
 */
#include "game/content/props/EffectContent.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/props/EffectMotion.h"
#include "game/toolkit/DestroyForTime.h"

namespace game {

namespace {

using namespace engine;

// Places a part inside a mesh while it is being built; the angles are in degrees and the size is
// left alone.
Matrix4 At(Vector3 p, Vector3 euler = {}) { return Matrix4::TRS(p, Quaternion::Euler(euler), Vector3::One()); }

// The builders keep the result in a static, so changing the material through one instance changes
// it for all instances of that effect.
std::shared_ptr<Material> Glass(Color color) {
    auto m = Material::Create(color, false);
    m->transparent = true;
    m->doubleSided = true;
    m->fog = false;
    return m;
}

// The effect's root, and under it the upright frame the shapes are built in.
GameObject* Upright(const std::string& name, GameObject*& frame) {
    // Gives back two objects: the root is what the prefab returns, and `frame` is where the shapes
    // go.
    GameObject* root = GameObject::Create(name);
    frame = GameObject::Create("Upright", &root->GetTransform());
    // Half a turn about x flips both y and z: a shape at y = 0.9 in the frame is at y = -0.9 in
    // the root's own axes.
    frame->GetTransform().SetLocalEulerAngles({180, 0, 0});
    return root;
}

// Returns the new object so that the builder can scale it or add motion to it alone, leaving the
// root's transform to whoever places the effect.
GameObject* Shape(GameObject* parent, Vector3 position, const std::shared_ptr<Mesh>& mesh,
                  const std::shared_ptr<Material>& material) {
    GameObject* o = GameObject::Create("Shape", &parent->GetTransform());
    o->GetTransform().SetLocalPosition(position);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material = material;
    r->sortingOrder = 1;
    return o;
}

GameObject* BuildBubble() {
    // The lambda runs once, on the first call; the static then keeps the mesh for the rest of the
    // program.
    static const auto mesh = [] {
        MeshBuilder b;
        b.AddSphere({1.35f, 14, 9}, Color::White());
        // A small ball near the surface of the large one, as a highlight. Being part of the same
        // mesh, it turns with the bubble.
        b.AddSphere({0.22f, 6, 4}, Color::White(), At({-0.55f, 0.7f, -0.9f}));
        return b.BuildShared();
    }();
    static const auto material = Glass(Color(0.45f, 0.8f, 1.0f, 0.32f));
    GameObject* frame = nullptr;
    GameObject* root = Upright("BubbleEffect", frame);
    auto* motion = Shape(frame, {0, 0.9f, 0}, mesh, material)->AddComponent<EffectMotion>();
    motion->pulse = 0.04f;
    motion->rate = 1.5f;
    motion->spin = 30;
    return root;
}

GameObject* BuildRetard() {
    static const auto mesh = [] {
        MeshBuilder b; // three rings sinking around the bike
        // The rings get smaller with height: 1.0, 0.85 and 0.7 at heights 0, 0.45 and 0.9.
        for (int i = 0; i < 3; ++i)
            b.AddCylinder({1.0f - i * 0.15f, 0.08f, 16, false}, Color::White(), At({0, i * 0.45f, 0}));
        return b.BuildShared();
    }();
    static const auto material = Glass(Color(0.62f, 0.25f, 0.95f, 0.45f));
    GameObject* frame = nullptr;
    GameObject* root = Upright("RetardEffect", frame);
    auto* motion = Shape(frame, {0, 0.4f, 0}, mesh, material)->AddComponent<EffectMotion>();
    motion->spin = -90;
    motion->bob = 0.2f;
    motion->rate = 1.2f;
    // Put on the root rather than on the shape, so that the whole effect goes and no empty root
    // stays behind.
    root->AddComponent<DestroyForTime>(kRetardEffectLife);
    return root;
}

GameObject* BuildInvincible() {
    static const auto mesh = [] {
        MeshBuilder b;
        b.AddSphere({1.45f, 12, 8}, Color::White());
        // A band tilted by 20 degrees, so its spin shows where the plain sphere's would hardly be
        // seen. Its own vertex colour sets it apart from the shell, though both share one
        // material.
        b.AddCylinder({1.6f, 0.1f, 20, false}, Color(1, 0.9f, 0.4f, 1), At({0, 0.2f, 0}, {0, 0, 20}));
        return b.BuildShared();
    }();
    static const auto material = Glass(Color(1.0f, 0.82f, 0.2f, 0.3f));
    GameObject* frame = nullptr;
    GameObject* root = Upright("InvincibleEffect", frame);
    auto* motion = Shape(frame, {0, 0.9f, 0}, mesh, material)->AddComponent<EffectMotion>();
    motion->spin = 150;
    motion->pulse = 0.05f;
    motion->rate = 3;
    return root;
}

GameObject* BuildCollider() {
    static const auto mesh = [] {
        MeshBuilder b; // a burst of sparks from the point of impact
        // Eight boxes 45 degrees apart make a full circle. Each is 0.7 long and centred at 0.35,
        // so its inner end lies on the pivot and the sparks leave from one point.
        for (int i = 0; i < 8; ++i)
            b.AddBox({0, 0.35f, 0}, {0.12f, 0.7f, 0.12f}, Color::White(), At({}, {0, 0, i * 45.0f}));
        return b.BuildShared();
    }();
    static const auto material = Glass(Color(1.0f, 0.55f, 0.15f, 0.8f));
    GameObject* frame = nullptr;
    GameObject* root = Upright("ColliderEffect", frame);
    GameObject* burst = Shape(frame, {0, 0.9f, 0.9f}, mesh, material);
    // Starts the burst small: a spark of 0.7 is 0.42 long at this scale.
    burst->GetTransform().SetLocalScale({0.6f, 0.6f, 0.6f});
    auto* motion = burst->AddComponent<EffectMotion>();
    motion->grow = 2.5f;
    motion->spin = 200;
    root->AddComponent<DestroyForTime>(kColliderEffectLife);
    return root;
}

// Pointing backwards out of the exhaust; flickers while shown.
GameObject* BuildMotoFire() {
    static const auto mesh = [] {
        MeshBuilder b;
        // The three parts get narrower and go from pale yellow to red the farther back they sit;
        // the 90 degree turn lays their upright axis along z.
        b.AddCylinder({0.13f, 0.25f, 8, true}, Color(1, 0.95f, 0.6f, 1), At({0, 0, -0.12f}, {90, 0, 0}));
        b.AddCylinder({0.09f, 0.3f, 8, true}, Color(1, 0.55f, 0.1f, 1), At({0, 0, -0.38f}, {90, 0, 0}));
        b.AddCylinder({0.05f, 0.25f, 6, true}, Color(1, 0.25f, 0.05f, 1), At({0, 0, -0.62f}, {90, 0, 0}));
        return b.BuildShared();
    }();
    // White, so the flame's colours come from the vertices alone, and only the 0.85 opacity is set
    // here.
    static const auto material = Glass(Color(1, 1, 1, 0.85f));
    // No turned frame here: it would flip z and make the flame point forwards.
    GameObject* root = GameObject::Create("MotoFire");
    auto* motion = Shape(root, {}, mesh, material)->AddComponent<EffectMotion>();
    motion->pulse = 0.15f;
    motion->rate = 9;
    return root;
}

} // namespace

// Hands over the functions, not finished objects. Each name here is also the name its builder
// gives the root object.
void RegisterEffectContent() {
    Resources::RegisterPrefab("BubbleEffect", BuildBubble);
    Resources::RegisterPrefab("RetardEffect", BuildRetard);
    Resources::RegisterPrefab("InvincibleEffect", BuildInvincible);
    Resources::RegisterPrefab("ColliderEffect", BuildCollider);
    Resources::RegisterPrefab("MotoFire", BuildMotoFire);
}

} // namespace game
