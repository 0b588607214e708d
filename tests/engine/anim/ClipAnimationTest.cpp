/*
 * Plays a half-second clip on one scene object and checks the object's scale, the playing state
 * and the event count as time passes. The fixture builds the clip, gives it to the player and
 * subscribes a counter; a test then calls Play and moves time on with Step. The step counts rely
 * on about 60 steps to a second.
 */
#include <gtest/gtest.h>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"

namespace {

class ClipAnimationTest : public test_support::EngineFixture {
protected:
    void SetUp() override {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = "Pop";
        clip->length = 0.5f;
        // Scale grows from 1 to 1.5 at 0.25 s and is back at 1 by 0.5 s. The event sits at the
        // middle key's time, so one stop at 0.25 s can check both.
        clip->tracks.push_back(
            {".", {}, {}, {{0.0f, glm::vec3(1.0f)}, {0.25f, glm::vec3(1.5f)}, {0.5f, glm::vec3(1.0f)}}});
        clip->events.push_back({"peak", 0.25f, "", 0.0f});
        object = GetScene().CreateGameObject("label");
        player = object->AddComponent<engine::ClipAnimation>();
        player->SetClip(clip);
        subscription = player->OnEvent().Subscribe([this](const engine::AnimationEvent&) { ++peaks; });
    }

    engine::GameObject* object = nullptr;
    engine::ClipAnimation* player = nullptr;
    engine::Subscription subscription;
    int peaks = 0;
};

TEST_F(ClipAnimationTest, PlaysItsClipOnceAndHoldsTheEnd) {
    EXPECT_FLOAT_EQ(player->Length(), 0.5f);
    EXPECT_FALSE(player->IsPlaying());
    ASSERT_TRUE(player->Play());
    // 15 steps reach the peak at 0.25 s; the 16 that follow make 31, one more than 0.5 s needs, so
    // rounding in the summed steps cannot leave the clip unfinished.
    Step(15);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(object->GetTransform().LocalScale().x, 1.5f, 0.01f);
    EXPECT_EQ(peaks, 1);
    Step(16);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(object->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    ASSERT_TRUE(player->Play());  // again from the start
    Step(15);
    EXPECT_EQ(peaks, 2);
}

TEST_F(ClipAnimationTest, FollowsGameTime) {
    player->Play();
    engine.GetTime().SetTimeScale(0.0f);
    Step(60);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FLOAT_EQ(player->Time(), 0.0f);
    engine.GetTime().SetTimeScale(0.5f);
    Step(62);  // a second of real time is half a second of play
    EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
