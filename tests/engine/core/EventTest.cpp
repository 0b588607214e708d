/*
 * Checks how long an event's handlers stay subscribed and who can end that: the token, the
 * component that owns the handler, the event itself or the engine's shutdown. Subscribe returns a
 * token that removes its handler when reset or destroyed, so the tests hold tokens for as long as
 * they want calls. Most handlers write to a shared list, whose order shows which ones ran and
 * when.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticReset.h"
#include "tests/support/EngineFixture.h"

namespace test_core {
namespace {

using ::testing::ElementsAre;

struct Listener : engine::Component {
    std::vector<int> seen;
    void OnValue(int value) { seen.push_back(value); }
};

class EventTest : public test_support::EngineFixture {
protected:
    engine::Event<int> event;
    std::vector<int> calls;
};

TEST_F(EventTest, SubscriptionLastsUntilResetOrDestroyed) {
    engine::Subscription first = event.Subscribe([&](int v) { calls.push_back(v); });
    {
        // This token dies with the block, so its handler sees only the 1 and adds 10; the 2 below
        // reaches the first handler alone.
        engine::Subscription scoped = event.Subscribe([&](int v) { calls.push_back(v * 10); });
        event.Invoke(1);
    }
    event.Invoke(2);
    first.Reset();
    first.Reset();
    event.Invoke(3);
    EXPECT_THAT(calls, ElementsAre(1, 10, 2));
    EXPECT_EQ(event.HandlerCount(), 0u);

    // Moving the token keeps the handler; the moved-from token unsubscribes nothing.
    engine::Subscription moved = event.Subscribe([&](int v) { calls.push_back(v); });
    engine::Subscription target = std::move(moved);
    moved.Reset();
    event.Invoke(4);
    EXPECT_THAT(calls, ElementsAre(1, 10, 2, 4));
}

TEST_F(EventTest, HandlerOfADestroyedObjectIsNeverCalled) {
    auto* object = GetScene().CreateGameObject("listener");
    auto* listener = object->AddComponent<Listener>();
    engine::Subscription bound = event.Subscribe(listener, &Listener::OnValue);
    // A lambda tied to the listener must go with it just like the member function above. Both
    // tokens are still held at the end, so it is the owner's destruction that empties the event.
    engine::Subscription owned = event.Subscribe(listener, [&](int v) { calls.push_back(v); });
    event.Invoke(1);
    GetScene().Destroy(object);
    // Destroy only asks for the removal; the object goes during this step.
    Step();
    event.Invoke(2);  // the listener's memory is gone: calling it would crash under the sanitizer
    EXPECT_THAT(calls, ElementsAre(1));
    EXPECT_EQ(event.HandlerCount(), 0u);
}

TEST_F(EventTest, HandlersMaySubscribeAndUnsubscribeDuringAnInvoke) {
    // Declared empty ahead of the first handler, which captures it by reference and resets it
    // before the second handler's turn.
    std::optional<engine::Subscription> second;
    std::vector<engine::Subscription> added;
    engine::Subscription first = event.Subscribe([&](int v) {
        calls.push_back(v);
        second.reset();  // drops a later handler before its turn
        // The token has to be kept: dropping it here would unsubscribe the new handler at once.
        added.push_back(event.Subscribe([&](int w) { calls.push_back(w + 100); }));
    });
    second = event.Subscribe([&](int v) { calls.push_back(-v); });
    engine::Subscription self;
    self = event.Subscribe([&](int v) {
        calls.push_back(v + 50);
        self.Reset();
    });
    event.Invoke(1);
    // Handlers added during the call are first called by the next one.
    EXPECT_THAT(calls, ElementsAre(1, 51));
    calls.clear();
    event.Invoke(2);
    // The first handler gives 2, and the one it added last time gives 2 + 100. The handler it adds
    // in this call waits again, and the one that reset itself stays silent.
    EXPECT_THAT(calls, ElementsAre(2, 102));
}

TEST_F(EventTest, ASubscriptionOutlivingItsEventIsHarmless) {
    engine::Subscription token;
    {
        engine::Event<> shortLived;
        token = shortLived.Subscribe([] {});
        EXPECT_TRUE(token.IsSubscribed());
    }
    EXPECT_FALSE(token.IsSubscribed());
    token.Reset();
}

// The game's static events and flags, as a game type declares them.
struct Game {
    static inline engine::Event<> OnBattleStart;
    static inline bool isUIShown = false;
    static inline engine::StaticReset resetUi{[] { isUIShown = false; }};
};

// Uses no fixture because the engine must be destroyed inside the test. The token is declared
// outside the block, so it is still held after shutdown and cannot be what removed the handler.
TEST(StaticState, EngineShutdownClearsStaticEventsAndRunsResets) {
    int calls = 0;
    engine::Subscription kept;
    {
        engine::Engine engine;
        kept = Game::OnBattleStart.Subscribe([&] { ++calls; });
        Game::isUIShown = true;
        Game::OnBattleStart.Invoke();
    }
    Game::OnBattleStart.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Game::OnBattleStart.HandlerCount(), 0u);
    EXPECT_FALSE(Game::isUIShown);
}

}  // namespace
}  // namespace test_core
