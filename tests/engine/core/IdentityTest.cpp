#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"

namespace test_core {
namespace {

class Part : public engine::Component {};
class IPart {
public:
    virtual ~IPart() = default;
};
class Marked : public engine::Component, public IPart {};

class IdentityTest : public test_support::EngineFixture {};

TEST_F(IdentityTest, ARetiredTreeReadsAsNoneToOldRefsAndIsTrackedAgainByNewOnes) {
    auto* root = GetScene().CreateGameObject("root");
    auto* child = GetScene().CreateGameObject("child", &root->GetTransform());
    auto* part = child->AddComponent<Part>();
    auto* marked = root->AddComponent<Marked>();
    auto* bystander = GetScene().CreateGameObject("bystander");
    const engine::Ref<engine::GameObject> oldRoot(root);
    const engine::Ref<engine::Transform> oldTransform(&child->GetTransform());
    const engine::Ref<Part> oldPart(part);
    const engine::Ref<IPart> oldInterface(marked);
    const engine::Ref<engine::Component> oldBase = oldPart;  // a converted copy keeps the identity it had
    const engine::Ref<engine::GameObject> other(bystander);
    const auto rootId = root->InstanceId();
    const auto partId = part->InstanceId();

    engine::RetireIdentity(*root);

    EXPECT_FALSE(oldRoot);
    EXPECT_FALSE(oldTransform);
    EXPECT_FALSE(oldPart);
    EXPECT_FALSE(oldInterface);
    EXPECT_FALSE(oldBase);
    EXPECT_TRUE(oldRoot == nullptr);
    EXPECT_EQ(other.Get(), bystander);
    // The objects live on, as new ones: new ids, and what is taken now tracks them.
    EXPECT_TRUE(root->IsAlive());
    EXPECT_NE(root->InstanceId(), rootId);
    EXPECT_NE(part->InstanceId(), partId);
    engine::Ref<Part> newPart(part);
    EXPECT_EQ(newPart.Get(), part);
    engine::RetireIdentity(*child);
    EXPECT_FALSE(newPart);
    EXPECT_EQ(engine::Ref<Part>(part).Get(), part);

    // Destroyed after a reuse: both old and new Refs read none. Once its destroy is asked for, it
    // cannot be taken up again: the destroy still finds it.
    engine::Ref<engine::GameObject> newRoot(root);
    GetScene().Destroy(root);
    engine::CapturingLogSink log;
    engine::RetireIdentity(*root);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "destroyed"), 1);
    EXPECT_TRUE(newRoot);
    Step();
    EXPECT_FALSE(newRoot);
    EXPECT_FALSE(oldRoot);
}

}  // namespace
}  // namespace test_core
