// The race's models by name: riders with the animation the code drives, props
// with their trigger and Buffer, the effects, and the alert pictures.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/content/props/PropContent.h"
#include "game/props/Buffer.h"
#include "game/props/BufferSpeedDown.h"
#include "game/riders/Character.h"
#include "game/scenes/RaceScene.h"

namespace {

using namespace engine;

// Each test gets its own Runtime, while the registered content is looked up through Resources,
// outside the fixture, so SetUp has to ask whether it is already there.
class RaceContent : public ::testing::Test {
protected:
    Runtime rt;
    void SetUp() override {
        // The first rider's prefab stands for the whole set: while that name is known,
        // registration is skipped, even if another race prefab is absent.
        if (!Resources::HasPrefab("Character/Character_0")) game::RegisterRaceContent();
    }
    // A failed ASSERT returns from the test before its Destroy call, so leftover objects are
    // cleared here, while rt still exists.
    void TearDown() override { rt.DestroyAll(); }

    // Adds up the triangles of the renderers found under root. A renderer with no mesh adds 0, and
    // a mesh shared by two renderers counts twice.
    static int Triangles(GameObject* root) {
        int n = 0;
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true))
            n += r->mesh ? r->mesh->TriangleCount() : 0;
        return n;
    }
};

TEST_F(RaceContent, EveryRiderHasTheStatesAndParametersTheRidersDrive) {
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        GameObject* model = Resources::Instantiate("Character/Character_" + std::to_string(i));
        ASSERT_NE(model, nullptr);
        auto* character = model->GetComponent<game::Character>();
        ASSERT_NE(character, nullptr);
        ASSERT_NE(character->Head.Get(), nullptr);
        ASSERT_NE(character->Helmet.Get(), nullptr);
        Animator* animator = character->m_Animator.Get();
        ASSERT_EQ(animator, model->GetComponentInChildren<Animator>());
        for (const char* state : {"init", "idle", "prepare", "gameover", "left", "right"})
            EXPECT_TRUE(animator->HasState(state)) << state;
        rt.Frame(1.0f / 60);
        EXPECT_EQ(animator->CurrentState(), "init");
        // Steering input leans into "left" and "right"; "idle" settles back.
        const Vector3 upright = character->Head.Get()->GetTransform().Position();
        // Leaves "init" by hand, so the steering value set next is what has to carry the rider
        // from "idle" to "right".
        animator->Play("idle");
        animator->SetFloat("angle", 0.2f);
        // Twenty frames of 1/60 s give the lean a third of a second to move the head more than
        // 0.05 along x from where it stood in "init".
        for (int f = 0; f < 20; ++f) rt.Frame(1.0f / 60);
        EXPECT_EQ(animator->CurrentState(), "right");
        EXPECT_GT(character->Head.Get()->GetTransform().Position().x, upright.x + 0.05f);
        animator->SetFloat("angle", 0);
        animator->SetBool("idle", true);
        rt.Frame(1.0f / 60);
        EXPECT_EQ(animator->CurrentState(), "idle");
        animator->Play("gameover");
        for (int f = 0; f < 30; ++f) rt.Frame(1.0f / 60);
        EXPECT_LT(character->Head.Get()->GetTransform().Position().y, upright.y - 0.1f); // slumped
        EXPECT_LT(Triangles(model), 1200);
        Destroy(model);
    }
}

TEST_F(RaceContent, EveryPropCarriesItsTriggerAndItsKind) {
    // Casting 0 to kBuffTypeCount - 1 relies on the kinds being numbered without gaps; a kind
    // added within that range needs a prefab under its BuffResourceName.
    for (int k = 0; k < game::kBuffTypeCount; ++k) {
        const auto type = static_cast<game::BuffType>(k);
        SCOPED_TRACE(game::BuffTypeName(type));
        GameObject* prop = Resources::Instantiate(game::BuffResourceName(type));
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->Name(), game::BuffResourceName(type));
        // This kind also needs a picker on its root. Its names must equal the obstacle list, whose
        // prefabs are checked after the loop.
        if (type == game::BuffType::SpeedDown) {
            auto* picker = prop->GetComponent<game::BufferSpeedDown>();
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->BuffNames, game::ObstacleModelNames());
            ASSERT_NE(picker->Model(), nullptr);
        }
        game::Buffer* buffer = prop->GetComponentInChildren<game::Buffer>(true);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->m_BuffType, type);
        // The collider is sought on the object that holds the Buffer, which need not be the prop's
        // root.
        auto* trigger = buffer->GetComponent<BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->IsTrigger());
        EXPECT_LT(Triangles(prop), 800);
        Destroy(prop);
    }
    for (const std::string& name : game::ObstacleModelNames()) EXPECT_TRUE(Resources::HasPrefab(name)) << name;
}

TEST_F(RaceContent, EffectsAndAlertPicturesAreThere) {
    for (const char* name : {"BubbleEffect", "RetardEffect", "InvincibleEffect", "ColliderEffect", "MotoFire"}) {
        GameObject* effect = Resources::Instantiate(name);
        ASSERT_NE(effect, nullptr) << name;
        EXPECT_GT(Triangles(effect), 0) << name;
        Destroy(effect);
    }
    EXPECT_NE(Resources::Load<Texture>("PropBubble"), nullptr);
    // EXPECT keeps the loop going after a miss, so one run reports every absent portrait by its
    // index.
    for (int i = 0; i < 6; ++i) EXPECT_NE(Resources::Load<Texture>("portrait" + std::to_string(i)), nullptr) << i;
}

} // namespace
