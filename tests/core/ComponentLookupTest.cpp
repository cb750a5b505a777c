// GetComponent by class id: the remembered way from a component to the asked-for
// type must land on the same object dynamic_cast would, for every shape of class.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

using namespace engine;

class Pointer { // an interface outside the Component tree, reached by a cross-cast
public:
    virtual ~Pointer() = default;
    virtual int Id() const = 0;
};
class Padding { // a base before Component, so Component sits at an offset inside the object
public:
    virtual ~Padding() = default;
    double pad[3] = {1, 2, 3};
};
class PlainPart : public Component {};
class BasePart : public Component {};
class DerivedPart : public BasePart, public Pointer {
public:
    int Id() const override { return 7; }
};
class OffsetPart : public Padding, public Component, public Pointer {
public:
    int Id() const override { return 9; }
};

class ComponentLookup : public ::testing::Test {
protected:
    Runtime runtime;
};

TEST_F(ComponentLookup, FindsWhatDynamicCastFindsAndRepeatsItFromMemory) {
    GameObject* a = GameObject::Create("a");
    auto* plain = a->AddComponent<PlainPart>();
    auto* derived = a->AddComponent<DerivedPart>();
    GameObject* b = GameObject::Create("b");
    auto* offset = b->AddComponent<OffsetPart>();
    auto* derivedB = b->AddComponent<DerivedPart>();
    // Twice each: the first answer comes from dynamic_cast, the second from the table.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(a->GetComponent<PlainPart>(), plain);
        EXPECT_EQ(a->GetComponent<BasePart>(), static_cast<BasePart*>(derived));
        EXPECT_EQ(a->GetComponent<Pointer>(), static_cast<Pointer*>(derived));
        EXPECT_EQ(a->GetComponent<Pointer>()->Id(), 7);
        EXPECT_EQ(a->GetComponent<OffsetPart>(), nullptr);
        EXPECT_EQ(b->GetComponent<OffsetPart>(), offset);
        EXPECT_EQ(b->GetComponent<Padding>(), static_cast<Padding*>(offset));
        EXPECT_EQ(b->GetComponent<Pointer>(), static_cast<Pointer*>(offset));
        EXPECT_EQ(b->GetComponent<Pointer>()->Id(), 9);
        EXPECT_EQ(b->GetComponent<PlainPart>(), nullptr);
        EXPECT_EQ(b->GetComponent<BasePart>(), static_cast<BasePart*>(derivedB));
        const std::vector<Pointer*> pointers = b->GetComponents<Pointer>();
        ASSERT_EQ(pointers.size(), 2u);
        EXPECT_EQ(pointers[0], static_cast<Pointer*>(offset));
        EXPECT_EQ(pointers[1], static_cast<Pointer*>(derivedB));
        EXPECT_EQ(static_cast<const Component*>(b->GetComponent<Component>()), static_cast<const Component*>(offset));
    }
}

} // namespace
