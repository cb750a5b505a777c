/*
 * Builds the riders from simple boxes, spheres and cylinders and registers one prefab per
 * character index. The legs are on the root, while the body, head and helmet form a chain of
 * children, so moving the body carries the head and helmet along and leaves the legs on the bike.
 * The poser drives the body and head, and the Character component receives the animator, head and
 * helmet. Riders differ just in the livery colours put into their meshes.
 */
#include "game/content/riders/CharacterContent.h"

#include <array>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/riders/CharacterPoser.h"
#include "game/riders/Character.h"

namespace game {

namespace {

using namespace engine;

// A rider's colours: suit, its trim, helmet shell and helmet stripe.
struct Livery {
    Color suit, trim, helmet, stripe;
};

// The row number is the character index, so row 0 dresses Character_0. Reordering rows changes
// which rider wears which colours.
const std::array<Livery, kCharacterCount> kLiveries{{
    {Color::Hex(0xD7263D), Color::Hex(0xF4F4F4), Color::Hex(0xF4F4F4), Color::Hex(0xD7263D)}, // the player: red
    {Color::Hex(0x1B4F9C), Color::Hex(0x8FD3FF), Color::Hex(0x1B4F9C), Color::Hex(0xFFFFFF)}, // blue
    {Color::Hex(0x2E9E44), Color::Hex(0xE8F06A), Color::Hex(0xE8F06A), Color::Hex(0x2E9E44)}, // green
    {Color::Hex(0x6B3FA0), Color::Hex(0xF2A7E6), Color::Hex(0x222226), Color::Hex(0xF2A7E6)}, // purple
    {Color::Hex(0xF28C28), Color::Hex(0x2B2B2B), Color::Hex(0xF28C28), Color::Hex(0x2B2B2B)}, // orange
    {Color::Hex(0x2A2A30), Color::Hex(0xF5C400), Color::Hex(0xF5C400), Color::Hex(0x2A2A30)}, // black and yellow
}};

const Color kSkin = Color::Hex(0xE9B896);
const Color kBoot = Color::Hex(0x1E1E22);
const Color kVisor = Color::Hex(0x202836);

Matrix4 At(Vector3 p, Vector3 euler = {}) { return Matrix4::TRS(p, Quaternion::Euler(euler), Vector3::One()); }

// Thighs along the seat, shins down to the pegs, boots: the part that does not move.
std::shared_ptr<Mesh> LegsMesh(const Livery& l) {
    MeshBuilder b;
    // Both legs come from the same numbers with x mirrored. Shins and boots use 1.1 times x, about
    // 0.19 against the thigh's 0.17, so the legs spread slightly towards the pegs.
    for (float x : {-0.17f, 0.17f}) {
        b.AddBox({}, {0.16f, 0.16f, 0.5f}, l.suit, At({x, 0.9f, 0.05f}, {12, 0, 0}));
        b.AddBox({}, {0.14f, 0.42f, 0.14f}, l.trim, At({x * 1.1f, 0.63f, 0.26f}, {-20, 0, 0}));
        b.AddBox({}, {0.15f, 0.1f, 0.26f}, kBoot, At({x * 1.1f, 0.42f, 0.33f}));
    }
    return b.BuildShared();
}

// Hips to shoulders with the arms reaching for the bars; pivots at the hips.
std::shared_ptr<Mesh> TorsoMesh(const Livery& l) {
    MeshBuilder b;
    // Suit and chest band share the 28 degree forward lean; change one and the band no longer
    // follows the chest.
    b.AddBox({}, {0.42f, 0.52f, 0.26f}, l.suit, At({0, 0.28f, 0.06f}, {28, 0, 0}));
    b.AddBox({}, {0.44f, 0.08f, 0.27f}, l.trim, At({0, 0.2f, 0.02f}, {28, 0, 0})); // chest band
    b.AddBox({}, {0.32f, 0.1f, 0.1f}, l.trim, At({0, 0.06f, -0.06f}));             // belt
    for (float x : {-0.25f, 0.25f}) {
        b.AddBox({}, {0.11f, 0.11f, 0.5f}, l.suit, At({x, 0.36f, 0.34f}, {30, 0, 0}));
        // Positions here count from the hips. BuildCharacter puts the body at (0, 0.95, -0.15), so
        // the gloves end up at y = 1.17 and z = 0.43 on the rider.
        b.AddBox({}, {0.12f, 0.12f, 0.12f}, kBoot, At({x, 0.22f, 0.58f})); // gloves
    }
    return b.BuildShared();
}

// Takes no livery, so one head mesh can serve all the riders. The origin is where the neck meets
// the head.
std::shared_ptr<Mesh> HeadMesh() {
    MeshBuilder b;
    b.AddCylinder({0.07f, 0.12f, 6, false}, kSkin, At({0, -0.06f, 0}));
    b.AddSphere({0.15f, 8, 6}, kSkin, At({0, 0.1f, 0}));
    return b.BuildShared();
}

// Shell a little bigger than the head, a dark visor across the front and a stripe over the top.
std::shared_ptr<Mesh> HelmetMesh(const Livery& l) {
    MeshBuilder b;
    // The head's sphere reaches at most about 0.17 from this centre, so the 0.2 shell encloses it.
    // Head and helmet share one origin, and moving either sphere alone may let skin show through.
    b.AddSphere({0.2f, 10, 7}, l.helmet, At({0, 0.12f, -0.01f}));
    b.AddBox({}, {0.3f, 0.1f, 0.08f}, kVisor, At({0, 0.12f, 0.17f}, {-8, 0, 0}));
    b.AddBox({}, {0.07f, 0.05f, 0.36f}, l.stripe, At({0, 0.3f, -0.01f}));
    b.AddBox({}, {0.24f, 0.04f, 0.05f}, l.stripe, At({0, 0.0f, 0.17f})); // chin guard
    return b.BuildShared();
}

GameObject* Part(const std::string& name, Transform* parent, Vector3 position, std::shared_ptr<Mesh> mesh,
                 const std::shared_ptr<Material>& material) {
    GameObject* o = GameObject::Create(name, parent);
    o->GetTransform().SetLocalPosition(position);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = material;
    return o;
}

// Material and head are shared between riders; legs, torso and helmet are built again on every
// call because their colours come from the livery. The index is not checked and must lie between 0
// and kCharacterCount - 1.
GameObject* BuildCharacter(int index) {
    static const std::shared_ptr<Material> material = Material::Create(Color::White(), true);
    static const std::shared_ptr<Mesh> head = HeadMesh();
    const Livery& livery = kLiveries[static_cast<size_t>(index)];

    GameObject* root = GameObject::Create("Character_" + std::to_string(index));
    auto* legs = root->AddComponent<MeshRenderer>();
    legs->mesh = LegsMesh(livery);
    legs->material = material;
    GameObject* body = Part("Body", &root->GetTransform(), {0, 0.95f, -0.15f}, TorsoMesh(livery), material);
    // The offset is relative to the body, which puts the head at y = 0.95 + 0.62 = 1.57 on the
    // rider.
    GameObject* headObject = Part("Head", &body->GetTransform(), {0, 0.62f, 0.2f}, head, material);
    GameObject* helmet = Part("Helmet", &headObject->GetTransform(), {}, HelmetMesh(livery), material);

    auto* animator = root->AddComponent<Animator>();
    SetUpCharacterAnimator(*animator);
    // The poser is given the body and head objects, so both must exist before this point.
    animator->SetPoser(CharacterPoser(body, headObject));
    auto* character = root->AddComponent<Character>();
    character->m_Animator = animator;
    character->Head = headObject;
    character->Helmet = helmet;
    return root;
}

} // namespace

void RegisterCharacterContent() {
    // The index is captured by value because i changes and ends with the loop, while the builder
    // is kept for later.
    for (int i = 0; i < kCharacterCount; ++i)
        Resources::RegisterPrefab(kCharacterPrefix + std::to_string(i), [i] { return BuildCharacter(i); });
}

} // namespace game
