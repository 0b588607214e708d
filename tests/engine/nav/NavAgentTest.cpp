/*
 * Drives navigation agents over the flat ground of the fixture, frame by frame, and checks where
 * they end up, how fast they go and how near they come to each other. Agents are added to the
 * scene, given a destination and stepped; their transforms are then read back, since that is where
 * the crowd's movement shows. Tests that run several cases in one scene destroy their agents and
 * step once more, so that a case does not meet the agents of the one before. Several tests compare
 * positions for exact equality, so they also demand that the same setup gives the same floats
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/nav/NavFixture.h"

namespace nav_test {
namespace {

TEST_F(NavFixture, AgentHaltsWithinItsStoppingDistance) {
    struct Case {
        float stoppingDistance;
        float speed;
        float acceleration;
    };
    // The path is about 17.2 m long, enough for each case to reach full speed and brake again. The
    // third needs the most room: 6 m/s at 4 m/s² takes 36 / 8 = 4.5 m to build up and as much to
    // shed.
    const Case cases[] = {{0.0f, 3.5f, 8.0f}, {1.5f, 3.5f, 8.0f}, {1.0f, 6.0f, 4.0f}, {3.0f, 5.0f, 100.0f}};
    const glm::vec3 target(6.0f, GroundY, 4.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stoppingDistance);
        engine::NavAgent* agent = AddAgent("Walker", {-8.0f, GroundY, -6.0f}, 0.3f, c.speed);
        agent->SetStoppingDistance(c.stoppingDistance);
        agent->SetAcceleration(c.acceleration);
        ASSERT_TRUE(agent->SetDestination(target));
        // The top speed has to be caught on the way, because the velocity is back to zero when the
        // loop ends.
        float fastest = 0.0f;
        for (int frame = 0; frame < 600; ++frame) {
            Step();
            fastest = std::max(fastest, glm::length(agent->Velocity()));
        }
        const float left = engine::Distance(agent->GetTransform().Position(), target);
        EXPECT_LE(left, c.stoppingDistance + 0.05f);
        // It brakes to a halt at the stopping distance, not deep inside it.
        EXPECT_GE(left, c.stoppingDistance - 0.25f);
        // The way is straight and unobstructed, so the distance along the path and the straight
        // distance must agree.
        EXPECT_NEAR(agent->RemainingDistance(), left, 0.02f);
        EXPECT_LT(glm::length(agent->Velocity()), 1e-3f);
        EXPECT_LE(fastest, c.speed + 1e-3f);
        // Without this lower bound an agent that crept to its goal would pass the speed check too.
        EXPECT_GT(fastest, c.speed * 0.9f);
        EXPECT_NEAR(agent->GetTransform().Position().y, GroundY, 0.02f);
        GetScene().Destroy(&agent->GetGameObject());
        Step();
    }
}

TEST_F(NavFixture, StoppedAgentStaysAndWalksOnWhenReleased) {
    engine::NavAgent* agent = AddAgent("Walker", {-5.0f, GroundY, 0.0f});
    agent->SetIsStopped(true);
    // The destination is given while the agent is stopped: it must be accepted and kept, but not
    // walked to yet.
    agent->SetDestination({5.0f, GroundY, 0.0f});
    const glm::vec3 start = agent->GetTransform().Position();
    Step(120);
    // Compared exactly, so even a slow drift over the 120 frames would fail.
    EXPECT_EQ(agent->GetTransform().Position(), start);
    // The way is already known while the agent stands, from x = -5 to x = 5.
    EXPECT_NEAR(agent->RemainingDistance(), 10.0f, 0.01f);

    agent->SetIsStopped(false);
    Step(60);
    const glm::vec3 midway = agent->GetTransform().Position();
    EXPECT_GT(midway.x, start.x + 1.0f);
    // Stopping halts at once, mid-stride, and keeps the destination.
    agent->SetIsStopped(true);
    Step(60);
    EXPECT_EQ(agent->GetTransform().Position(), midway);
    EXPECT_EQ(agent->Velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(agent->HasDestination());
    agent->SetIsStopped(false);
    // No new destination is given here. The agent must walk on to the one it kept, and 4 s at 4
    // m/s leave ample time for what remains of the 10 m.
    Step(240);
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {5.0f, 0.0f, 0.0f}), 0.05f);
}

// Two agents swap ends of a 16 m line and so must meet in the middle. The cases cover equal radii,
// a small agent against a large one, and two large ones slightly off line. Head-on is the hard
// case, since neither side is the obvious one to pass on.
TEST_F(NavFixture, AgentsWalkingThroughEachOtherKeepApartByTheirRadii) {
    struct Case {
        float radiusA;
        float radiusB;
        float offsetZ;  // 0: exactly head-on
    };
    const Case cases[] = {{0.3f, 0.3f, 0.0f}, {0.3f, 1.2f, 0.0f}, {1.5f, 1.0f, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radiusA << " against " << c.radiusB);
        engine::NavAgent* a = AddAgent("A", {-8.0f, GroundY, 0.0f}, c.radiusA, 4.0f);
        engine::NavAgent* b = AddAgent("B", {8.0f, GroundY, c.offsetZ}, c.radiusB, 5.0f);
        a->SetDestination({8.0f, GroundY, c.offsetZ});
        b->SetDestination({-8.0f, GroundY, 0.0f});
        float closest = 1e9f;
        // 480 frames are 8 s. The slower agent needs 4 s for the straight way, which leaves as
        // much again for going around.
        for (int frame = 0; frame < 480; ++frame) {
            Step();
            // The distance is sampled after each step, because the closest moment lies somewhere
            // mid-walk and the end positions say nothing about it.
            closest =
                std::min(closest, FlatDistance(a->GetTransform().Position(), b->GetTransform().Position()));
        }
        // The crowd resolves overlaps over a few iterations; a sliver of overlap may remain.
        EXPECT_GE(closest, (c.radiusA + c.radiusB) * 0.9f);
        // Keeping apart is not enough: both must still arrive, so a pair that blocks each other
        // for good fails here.
        EXPECT_LT(FlatDistance(a->GetTransform().Position(), {8.0f, 0.0f, c.offsetZ}), 0.2f);
        EXPECT_LT(FlatDistance(b->GetTransform().Position(), {-8.0f, 0.0f, 0.0f}), 0.2f);
        GetScene().Destroy(&a->GetGameObject());
        GetScene().Destroy(&b->GetGameObject());
        Step();
    }
}

TEST_F(NavFixture, RestingAgentsBlockWalkersAndWalkAgainWhenAsked) {
    // Agents standing still are left out of the crowd's own steps; they must still be walked around,
    // and walk again when asked.
    enum class Rest { NeverWalked, Stopped, Arrived };
    const Rest cases[] = {Rest::NeverWalked, Rest::Stopped, Rest::Arrived};
    const glm::vec3 post(0.0f, GroundY, 0.0f);
    const glm::vec3 next(0.0f, GroundY, 6.0f);
    for (Rest rest : cases) {
        SCOPED_TRACE(static_cast<int>(rest));
        // The arriving blocker starts 3 m short of the post and walks there, so that it rests
        // after a real walk; the other two are placed on the post directly.
        engine::NavAgent* blocker =
            AddAgent("Blocker", rest == Rest::Arrived ? glm::vec3(0.0f, GroundY, -3.0f) : post, 0.5f);
        if (rest == Rest::Stopped) {
            // Stopped before it gets a destination, so it rests with a way still ahead of it.
            blocker->SetIsStopped(true);
            blocker->SetDestination(next);
        } else if (rest == Rest::Arrived) {
            blocker->SetDestination(post);
            Step(120);
        }
        // All three kinds of rest must begin from the same spot, or the walker below would not
        // meet the blocker on its line.
        ASSERT_LT(FlatDistance(blocker->GetTransform().Position(), post), 0.05f);
        engine::NavAgent* walker = AddAgent("Walker", {-8.0f, GroundY, 0.0f}, 0.3f);
        walker->SetDestination({8.0f, GroundY, 0.0f});
        float closest = 1e9f;
        for (int frame = 0; frame < 480; ++frame) {
            Step();
            closest = std::min(
                closest, FlatDistance(walker->GetTransform().Position(), blocker->GetTransform().Position()));
        }
        // The radii add up to 0.5 + 0.3 = 0.8. A tenth of that is allowed as overlap, which makes
        // the bound 0.72.
        EXPECT_GE(closest, 0.8f * 0.9f);
        EXPECT_LT(FlatDistance(walker->GetTransform().Position(), {8.0f, 0.0f, 0.0f}), 0.2f);
        // The walker may nudge the blocker a little, but must not shove it off its post.
        EXPECT_LT(FlatDistance(blocker->GetTransform().Position(), post), 0.5f);

        // The stopped blocker already holds its destination and needs only its release; the other
        // two have to be given one.
        if (rest == Rest::Stopped) {
            blocker->SetIsStopped(false);
        } else {
            blocker->SetDestination(next);
        }
        Step(240);
        EXPECT_LT(FlatDistance(blocker->GetTransform().Position(), next), 0.05f);
        GetScene().Destroy(&blocker->GetGameObject());
        GetScene().Destroy(&walker->GetGameObject());
        Step();
    }
}

// Resting agents beyond every walker's neighbour range take no part in the crowd's step. Whether or
// not the crowd leaves them out (it keeps everyone in when there are more agents than one neighbour
// search holds), the walker must take the very same way past a resting agent it only comes near on
// the way, and those left out must keep their own places in the crowd.
TEST_F(NavFixture, RestingAgentsFarFromEveryWalkerChangeNothing) {
    // Walks one agent past a resting one, with the given number of idle agents at the far edges,
    // and returns the positions of both after each frame. It removes all its agents, so that calls
    // can follow each other in one scene.
    auto walk = [&](int farAway) {
        std::vector<engine::NavAgent*> far;
        for (int i = 0; i < farAway; ++i) {
            // Even numbers stand at x = -18 and odd ones at x = 18, in rows 1.1 m apart. The
            // walker goes from x = -8 to x = 8 and so stays about 10 m away from both columns.
            const float side = i % 2 == 0 ? -1.0f : 1.0f;
            far.push_back(
                AddAgent("Far", {side * 18.0f, GroundY, -18.0f + 1.1f * static_cast<float>(i / 2)}));
        }
        // The post stands 0.8 m beside the walker's line, which is just the sum of the radii 0.5
        // and 0.3, so the walker is near enough to be influenced by it.
        engine::NavAgent* post = AddAgent("Post", {2.0f, GroundY, 0.8f}, 0.5f);
        engine::NavAgent* walker = AddAgent("Walker", {-8.0f, GroundY, 0.0f});
        walker->SetDestination({8.0f, GroundY, 0.0f});
        std::vector<glm::vec3> way;
        for (int frame = 0; frame < 300; ++frame) {
            Step();
            way.push_back(walker->GetTransform().Position());
            way.push_back(post->GetTransform().Position());
        }
        EXPECT_LT(FlatDistance(walker->GetTransform().Position(), {8.0f, 0.0f, 0.0f}), 0.2f);
        if (!far.empty()) {
            // A newcomer gets a place of its own, and a far agent walks when asked.
            const int before = World().CrowdAgentCount();
            // This part comes after the recorded frames, so it cannot change the way that is
            // compared.
            engine::NavAgent* newcomer = AddAgent("Newcomer", {-4.0f, GroundY, -6.0f});
            EXPECT_EQ(World().CrowdAgentCount(), before + 1);
            const glm::vec3 stand = newcomer->GetTransform().Position();
            far.front()->SetDestination({-12.0f, GroundY, -12.0f});
            Step(240);
            EXPECT_LT(FlatDistance(far.front()->GetTransform().Position(), {-12.0f, 0.0f, -12.0f}), 0.05f);
            // The newcomer has no destination. If it shared a place with the far agent that now
            // walks, it would move along.
            EXPECT_EQ(newcomer->GetTransform().Position(), stand);
            GetScene().Destroy(&newcomer->GetGameObject());
        }
        for (engine::NavAgent* agent : far) {
            GetScene().Destroy(&agent->GetGameObject());
        }
        GetScene().Destroy(&post->GetGameObject());
        GetScene().Destroy(&walker->GetGameObject());
        Step();
        return way;
    };
    // The walk without far agents comes first and is the measure for the other two. The comparison
    // is exact, frame by frame, for walker and post alike.
    const std::vector<glm::vec3> alone = walk(0);
    EXPECT_EQ(walk(6), alone);
    EXPECT_EQ(walk(34), alone);
}

TEST_F(NavFixture, AgentsMoveOnGameTime) {
    // The same stretch of game time walks the same way whatever the time scale; a scale of 0 freezes.
    struct Case {
        float scale;
        int frames;
    };
    // Frames times scale gives 60 frames' worth of game time in the first three cases, for example
    // 240 x 0.25. The unscaled case must stay first, since it sets the reference the others are
    // held against.
    const Case cases[] = {{1.0f, 60}, {0.5f, 120}, {0.25f, 240}, {0.0f, 120}};
    float reference = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        engine::NavAgent* agent = AddAgent("Walker", {-15.0f, GroundY, 0.0f}, 0.3f, 3.0f);
        agent->SetDestination({15.0f, GroundY, 0.0f});
        engine.GetTime().SetTimeScale(c.scale);
        Step(c.frames);
        const float walked = agent->GetTransform().Position().x + 15.0f;
        if (c.scale == 1.0f) {
            reference = walked;
            EXPECT_GT(walked, 2.0f);
        } else if (c.scale == 0.0f) {
            EXPECT_EQ(walked, 0.0f);
        } else {
            EXPECT_NEAR(walked, reference, reference * 0.02f);
        }
        // The time scale belongs to the engine and outlasts the agent, so it is set back before
        // the clean-up step.
        engine.GetTime().SetTimeScale(1.0f);
        GetScene().Destroy(&agent->GetGameObject());
        Step();
    }
}

TEST_F(NavFixture, DisabledAgentLeavesTheCrowdAndReturnsWhereItsObjectStands) {
    engine::NavAgent* agent = AddAgent("Walker", {0.0f, GroundY, 0.0f});
    // The second agent shows that the count drops by one and not to zero.
    engine::NavAgent* other = AddAgent("Other", {5.0f, GroundY, 5.0f});
    agent->SetDestination({10.0f, GroundY, 0.0f});
    Step(10);
    EXPECT_EQ(World().CrowdAgentCount(), 2);

    agent->SetEnabled(false);
    EXPECT_EQ(World().CrowdAgentCount(), 1);
    // Disabling drops the destination, which is why the agent stands still after it is enabled
    // again below.
    EXPECT_FALSE(agent->HasDestination());
    // The board moves the unit while its agent is off; the agent leaves it alone.
    agent->GetTransform().SetPosition({-6.0f, GroundY + 1.5f, 3.0f});
    Step(30);
    // The exact match includes the height 1.5 m above the ground: while disabled, the agent does
    // not pull its object down to the mesh.
    EXPECT_EQ(agent->GetTransform().Position(), glm::vec3(-6.0f, GroundY + 1.5f, 3.0f));

    agent->SetEnabled(true);
    EXPECT_EQ(World().CrowdAgentCount(), 2);
    const glm::vec3 placed = agent->GetTransform().Position();
    EXPECT_NEAR(placed.x, -6.0f, 1e-4f);
    EXPECT_NEAR(placed.z, 3.0f, 1e-4f);
    // Enabling keeps x and z but brings the object back down onto the ground.
    EXPECT_NEAR(placed.y, GroundY, 0.01f);
    Step(30);
    EXPECT_EQ(agent->GetTransform().Position(), placed);
    (void)other;
}

TEST_F(NavFixture, MovingTheTransformTeleportsTheAgent) {
    engine::NavAgent* agent = AddAgent("Walker", {0.0f, GroundY, 0.0f});
    agent->SetDestination({0.0f, GroundY, 10.0f});
    Step(30);
    agent->GetTransform().SetPosition({-10.0f, GroundY, 0.0f});
    Step();
    // One frame at 4 m/s covers less than 0.07 m, so the agent must have started from the new spot
    // and not been drawn back to its old path.
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {-10.0f, 0.0f, 0.0f}), 0.2f);
    // The destination survives the teleport. From the new spot it is about 14.1 m away, which
    // takes some 3.5 s of the 5 s given.
    Step(300);
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {0.0f, 0.0f, 10.0f}), 0.05f);
}

TEST_F(NavFixture, AgentTurnsTowardItsWalkAtItsAngularSpeed) {
    engine::NavAgent* agent = AddAgent("Walker", {-10.0f, GroundY, 0.0f});
    agent->SetAngularSpeed(90.0f);
    agent->SetDestination({10.0f, GroundY, 0.0f});  // along +x, while it faces +z
    Step(30);
    const float turned = engine::Angle(engine::Identity(), agent->GetTransform().Rotation());
    // 30 frames are 0.5 s, so 90 degrees per second allow 45 at most. The lower bound demands that
    // it turns from nearly the first frame on.
    EXPECT_GT(turned, 40.0f);
    EXPECT_LE(turned, 45.0f + 0.01f);
    // The other 45 degrees need 0.5 s more, and after a full second the agent must face along its
    // walk.
    Step(60);
    EXPECT_NEAR(engine::Angle(engine::LookRotation({1.0f, 0.0f, 0.0f}), agent->GetTransform().Rotation()),
                0.0f, 0.5f);

    // The agent now walks back toward -x, yet must go on facing +x because its rotation is no
    // longer updated.
    agent->SetUpdateRotation(false);
    agent->SetDestination({-10.0f, GroundY, 0.0f});
    Step(60);
    EXPECT_NEAR(engine::Angle(engine::LookRotation({1.0f, 0.0f, 0.0f}), agent->GetTransform().Rotation()),
                0.0f, 0.5f);
}

TEST_F(NavFixture, AgentChasingAMovingTargetStopsInReach) {
    engine::NavAgent* chaser = AddAgent("Chaser", {-10.0f, GroundY, -5.0f}, 0.3f, 5.0f);
    chaser->SetStoppingDistance(1.5f);
    glm::vec3 target(8.0f, GroundY, 5.0f);
    for (int frame = 0; frame < 600; ++frame) {
        target.x -= 1.0f / 60.0f;  // the target walks at 1 m/s toward the chaser
        // The destination is set anew each frame, so the agent must keep its speed through
        // constant replanning. The target ends near x = -2 after its 10 s.
        chaser->SetDestination(target);
        Step();
    }
    // The extra 0.1 m leaves room for the target's own movement between two steps.
    EXPECT_LE(engine::Distance(chaser->GetTransform().Position(), target), 1.5f + 0.1f);
}

TEST_F(NavFixture, CrowdIsDeterministic) {
    auto run = [&] {
        std::vector<engine::NavAgent*> agents;
        for (int i = 0; i < 10; ++i) {
            const float z = -8.0f + 1.7f * static_cast<float>(i);
            // Left and right agents are added alternately, so that each even index and the odd one
            // after it become a pair in ChaseInPairs. Mixed radii make the crowd resolve uneven
            // contacts.
            agents.push_back(AddAgent("L", {-12.0f, GroundY, z}, i % 3 == 0 ? 1.0f : 0.3f));
            agents.push_back(AddAgent("R", {12.0f, GroundY, -z * 0.5f}));
        }
        for (std::size_t i = 0; i < agents.size(); ++i) {
            agents[i]->SetStoppingDistance(1.0f);
        }
        return ChaseInPairs(agents, 240);
    };
    const std::vector<glm::vec3> first = run();
    // The first run removes its agents before it returns, so the second starts with an empty crowd
    // in the same world. Positions must match to the last bit.
    EXPECT_EQ(run(), first);
}

// Agents placed in the crowd ahead of their enabling walk exactly as agents placed when enabled, also
// when one moved in between or they are enabled out of turn (those are placed afresh).
TEST_F(NavFixture, AgentsPlacedAheadWalkAsThoughPlacedWhenEnabled) {
    struct Case {
        const char* name;
        bool moveOne;
        bool outOfTurn;
        std::size_t aheadAfterFirst;  // placed ahead and not yet enabled once the first is enabled
    };
    // Runs one case with or without placing ahead. The move and the swap are done either way, so
    // both runs face the same field and differ in the placing alone.
    auto run = [&](const Case& c, bool ahead) {
        std::vector<engine::NavAgent*> agents;
        for (int i = 0; i < 8; ++i) {
            const float z = -6.0f + 1.7f * static_cast<float>(i);
            agents.push_back(AddAgent("L", {-10.0f, GroundY, z}, i % 3 == 0 ? 1.0f : 0.3f));
            agents.push_back(AddAgent("R", {10.0f, GroundY, -z * 0.5f}));
        }
        // Adding an agent enables it, so all are taken out of the crowd again before they can be
        // placed ahead.
        for (engine::NavAgent* agent : agents) {
            agent->SetEnabled(false);
        }
        if (ahead) {
            World().PlaceAhead(agents);
            EXPECT_EQ(World().PlacedAhead(), agents.size());
            // Agents placed ahead do not count as members of the crowd until they are enabled.
            EXPECT_EQ(World().CrowdAgentCount(), 0);
        }
        if (c.moveOne) {
            agents[5]->GetTransform().SetPosition(agents[5]->GetTransform().Position() +
                                                  glm::vec3(0.0f, 0.0f, 2.0f));
            // Moving one agent makes the prepared places stale. Without placing ahead there is
            // nothing to hold, and the check passes by itself.
            EXPECT_FALSE(ahead && World().PlacedAheadHolds());
        }
        if (c.outOfTurn) {
            // Agents 0 and 1 chase each other, so swapping them changes the order of enabling but
            // leaves the pairs as they were.
            std::swap(agents[0], agents[1]);
        }
        for (std::size_t i = 0; i < agents.size(); ++i) {
            agents[i]->SetEnabled(true);
            if (ahead && i == 0) {
                // Enabling the expected first agent uses up one of the 16 places and leaves 15. A
                // different agent first drops the whole batch, which leaves 0. A moved agent
                // further back does not matter yet, as its turn has not come.
                EXPECT_EQ(World().PlacedAhead(), c.aheadAfterFirst);
            }
        }
        EXPECT_EQ(World().PlacedAhead(), 0u);
        return ChaseInPairs(agents, 120);
    };
    const Case cases[] = {
        {"in order", false, false, 15}, {"one moved", true, false, 15}, {"out of turn", false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<glm::vec3> placedWhenEnabled = run(c, false);
        EXPECT_EQ(run(c, true), placedWhenEnabled);
    }
}

TEST_F(NavFixture, AgentOffTheMeshWarnsOnceAndStays) {
    // The sink must exist before the agent is added, because the warning may come as early as
    // that.
    engine::CapturingLogSink log;
    // The ground ends at x = 20, so this agent stands 40 m beyond its edge.
    engine::NavAgent* agent = AddAgent("Stray", {60.0f, GroundY, 0.0f});
    EXPECT_FALSE(agent->IsOnNavMesh());
    // The call reports failure, but the destination is still remembered and used after the warp
    // below.
    EXPECT_FALSE(agent->SetDestination({0.0f, GroundY, 0.0f}));
    Step(30);
    EXPECT_EQ(agent->GetTransform().Position(), glm::vec3(60.0f, GroundY, 0.0f));
    // The count covers the placing, the refused destination and 30 frames, so a warning repeated
    // each frame would fail.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'Stray' is not near the navigation mesh"), 1);
    // Warping onto the ground puts it back, and it walks to the destination it was given.
    EXPECT_TRUE(agent->Warp({10.0f, GroundY, 0.0f}));
    Step(240);
    EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {0.0f, 0.0f, 0.0f}), 0.05f);
}

TEST_F(NavFixture, FullCrowdRefusesTheRestWithAWarning) {
    engine::CapturingLogSink log;
    const int capacity = World().CrowdSettings().maxAgents;
    // Two agents more than fit, in rows of 60 from x = -15 to x = 14.5. Each one refused must log
    // its own warning, hence the count of 2.
    for (int i = 0; i < capacity + 2; ++i) {
        AddAgent("Soldier",
                 {-15.0f + 0.5f * static_cast<float>(i % 60), GroundY, static_cast<float>(i / 60)});
    }
    EXPECT_EQ(World().CrowdAgentCount(), capacity);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "crowd full"), 2);
}

}  // namespace
}  // namespace nav_test
