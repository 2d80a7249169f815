#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/GameEvents.h"

namespace game {
namespace {

// The registry is process-wide and its identifiers never restart, so its story is told in one
// test, in the order a process lives it.
TEST(GameEvents, RegistrationsIdentifiersAndRemoval) {
    ASSERT_EQ(GameEvents::eventID, 0u) << "nothing else in the process registers game events";
    // Nothing registered yet: unregistering everything does nothing and creates no list.
    GameEvents::UnregisterAllEvents();
    EXPECT_FALSE(GameEvents::gameActionInvokers.has_value());
    EXPECT_FALSE(GameEvents::GameActionExists(0));

    int zeroRuns = 0, singleRuns = 0, multiRuns = 0;
    // The first registration of the process gets identifier 0, which is never listed.
    GameEvents::RegisterEvent(GameEvent::on_dismount, GameAction([&] { ++zeroRuns; }));
    EXPECT_EQ(GameEvents::eventID, 1u);
    EXPECT_FALSE(GameEvents::GameActionExists(0));
    EXPECT_FALSE(GameEvents::GetGameActionInvoker(0).has_value());

    GameEvents::RegisterEvent(GameEvent::on_dismount, GameAction([&] { ++singleRuns; }));
    ASSERT_TRUE(GameEvents::GameActionExists(1));
    EXPECT_EQ(GameEvents::GetGameActionInvoker(1)->triggerEvent, GameEvent::on_dismount);

    // A prepared multi-use invoker registered twice is listed twice and runs twice.
    const GameActionInvoker multi(50, GameEvent::on_finish, GameAction([&] { ++multiRuns; }), true);
    GameEvents::RegisterEvent(multi);
    GameEvents::RegisterEvent(multi);
    EXPECT_EQ(GameEvents::gameActionInvokers->size(), 3u);
    GameEvents::TriggerEvent(GameEvent::on_finish);
    EXPECT_EQ(multiRuns, 2);

    // A single-use identifier cannot be registered again.
    engine::LogCapture log;
    GameEvents::RegisterEvent(GameActionInvoker(1, GameEvent::on_finish, GameAction([] {}), true));
    EXPECT_EQ(log.Count("Non multi-invokable action can not be registered few times!"), 1);
    EXPECT_EQ(GameEvents::gameActionInvokers->size(), 3u);

    GameEvents::TriggerEvent(GameEvent::on_dismount);
    EXPECT_EQ(zeroRuns, 1);
    EXPECT_EQ(singleRuns, 1);

    // Values outside the enumeration do nothing.
    GameEvents::TriggerEvent(static_cast<GameEvent>(17));
    GameEvents::RegisterEvent(
        GameActionInvoker(60, static_cast<GameEvent>(-1), GameAction([] {}), false));
    EXPECT_TRUE(GameEvents::GameActionExists(60));

    // Identifier 0 can be neither unregistered nor cleared away.
    GameEvents::UnregisterEvent(0);
    GameEvents::UnregisterEvent(1);
    EXPECT_FALSE(GameEvents::GameActionExists(1));
    GameEvents::TriggerEvent(GameEvent::on_dismount);
    EXPECT_EQ(zeroRuns, 2);
    EXPECT_EQ(singleRuns, 1);

    GameEvents::UnregisterAllEvents();
    EXPECT_TRUE(GameEvents::gameActionInvokers->empty());
    GameEvents::TriggerEvent(GameEvent::on_dismount);
    GameEvents::TriggerEvent(GameEvent::on_finish);
    EXPECT_EQ(zeroRuns, 3);
    EXPECT_EQ(multiRuns, 2) << "one chain entry goes per listed invoker: both copies";
    // Identifiers go on rising.
    GameEvents::RegisterEvent(GameEvent::on_start_motion, GameAction([] {}));
    EXPECT_EQ(GameEvents::eventID, 3u);
    EXPECT_TRUE(GameEvents::GameActionExists(2));

    // An invoker built without an action reports it when triggered.
    GameActionInvoker undefined;
    undefined.actionUID = 70;
    undefined.triggerEvent = GameEvent::on_initialization;
    GameEvents::RegisterEvent(undefined);
    GameEvents::TriggerEvent(GameEvent::on_initialization);
    EXPECT_EQ(log.Count("Undefined action at action invoker!"), 1);
    GameEvents::UnregisterEvent(70);
    GameEvents::TriggerEvent(GameEvent::on_initialization);
    EXPECT_EQ(log.Count("Undefined action at action invoker!"), 1);
}

}  // namespace
}  // namespace game
