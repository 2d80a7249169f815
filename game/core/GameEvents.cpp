/*
 * Keeps two records of registered actions: a chain per event, which TriggerEvent runs, and a list
 * of invokers searched by uid. Registering adds to both, and unregistering looks up the list entry
 * to learn which chain holds the action. A change to one record therefore usually needs the
 * matching change in the other.
 */
#include "game/core/GameEvents.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace game {

void GameActionChain::Remove(const GameAction& action) {
    auto it = std::find(actions.rbegin(), actions.rend(), action);
    // Takes out the last match: removing A from A, B, A leaves A, B. A reverse iterator's base()
    // points one element past it, hence the std::next.
    if (it != actions.rend()) actions.erase(std::next(it).base());
}

void GameActionChain::Invoke() const {
    // Iterating over a copy lets an action register or unregister others while it runs. Such
    // changes take effect from the next Invoke; an action removed midway still runs this time.
    const std::vector<GameAction> snapshot = actions;
    for (const GameAction& a : snapshot)
        a();
}

GameAction GameActionInvoker::UndefinedAction() {
    return GameAction([] { engine::Log::Error("Undefined action at action invoker!"); });
}

GameActionChain* GameEvents::Chain(GameEvent gameEvent) {
    switch (gameEvent) {
        case GameEvent::on_initialization:
            return &OnInitialization;
        case GameEvent::on_start_motion:
            return &OnStartMotion;
        case GameEvent::on_enter_preplay_zone:
            return &OnEnterPreplayZone;
        case GameEvent::on_enter_play_zone:
            return &OnEnterPlayZone;
        case GameEvent::on_dismount:
            return &OnDismount;
        case GameEvent::on_finish:
            return &OnFinish;
    }
    return nullptr;
}

// Returns the first match as a pointer into the list, valid only until the list is changed.
const GameActionInvoker* GameEvents::FindListed(std::uint32_t uid) {
    if (!gameActionInvokers) return nullptr;
    for (const GameActionInvoker& invoker : *gameActionInvokers) {
        if (invoker.actionUID == uid) return &invoker;
    }
    return nullptr;
}

void GameEvents::RegisterEvent(GameEvent gameEvent, GameAction action) {
    const std::uint32_t uid = eventID++;
    RegisterEvent(GameActionInvoker(uid, gameEvent, std::move(action), false));
}

void GameEvents::RegisterEvent(const GameActionInvoker& actionInvoker) {
    if (!gameActionInvokers) gameActionInvokers.emplace();
    // The entry already listed decides, not the new one: if it disallows multiple invocation, the
    // newcomer joins neither the list nor a chain.
    if (const GameActionInvoker* listed = FindListed(actionInvoker.actionUID);
        listed != nullptr && !listed->allowMultiInvokation) {
        engine::Log::Error("Non multi-invokable action can not be registered few times!");
        return;
    }
    // Identifier 0 is never listed: its action joins the chain but cannot be found or removed.
    if (actionInvoker.actionUID != 0) gameActionInvokers->push_back(actionInvoker);
    if (GameActionChain* chain = Chain(actionInvoker.triggerEvent))
        chain->Add(actionInvoker.action);
}

void GameEvents::TriggerEvent(GameEvent gameEvent) {
    if (GameActionChain* chain = Chain(gameEvent); chain != nullptr && !chain->Empty()) {
        chain->Invoke();
    }
}

bool GameEvents::GameActionExists(std::uint32_t uid) {
    return FindListed(uid) != nullptr;
}

std::optional<GameActionInvoker> GameEvents::GetGameActionInvoker(std::uint32_t uid) {
    // Hands out a copy, so the caller's value survives later changes to the list.
    if (const GameActionInvoker* listed = FindListed(uid)) return *listed;
    return std::nullopt;
}

void GameEvents::UnregisterEvent(std::uint32_t uid) {
    const GameActionInvoker* listed = FindListed(uid);
    if (listed == nullptr) return;
    // The chain comes first because listed points into the list, and RemoveGameAction erases from
    // it.
    if (GameActionChain* chain = Chain(listed->triggerEvent)) chain->Remove(listed->action);
    RemoveGameAction(uid);
}

void GameEvents::RemoveGameAction(std::uint32_t uid) {
    if (!gameActionInvokers) return;
    auto& list = *gameActionInvokers;
    // One removal per pass, while the pass count is below the list's current length.
    for (size_t pass = 0; pass < list.size(); ++pass) {
        auto it = std::find_if(list.begin(), list.end(),
                               [uid](const GameActionInvoker& i) { return i.actionUID == uid; });
        if (it != list.end()) list.erase(it);
    }
}

void GameEvents::UnregisterAllEvents() {
    if (!gameActionInvokers) return;
    for (const GameActionInvoker& invoker : *gameActionInvokers) {
        // Never null here, since the uid comes from the list being walked. That is also why the
        // list is emptied only after the loop.
        const GameActionInvoker* first = FindListed(invoker.actionUID);
        if (GameActionChain* chain = Chain(first->triggerEvent)) chain->Remove(first->action);
    }
    gameActionInvokers.emplace();
}

}  // namespace game
