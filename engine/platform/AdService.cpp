/*
 * Carries ad events from whichever thread raises them to the listeners on the main thread. The
 * network's sink calls Post, which appends to a queue under queueLock; BeginFrame steps the
 * network, takes the whole queue and passes each event to Deliver. Only the queue is locked, so
 * subscriptions and network swaps belong to the main thread.
 */
#include "engine/platform/AdService.h"

#include <algorithm>

#include "engine/platform/BuiltInAdNetwork.h"
#include "engine/time/Time.h"

namespace engine {

AdService::AdService() {
    SetNetwork(std::make_unique<BuiltInAdNetwork>());
}

AdService::~AdService() {
    // The sink holds this, and network, declared before the queue, is destroyed after it: an event
    // raised during that teardown would reach a dead queue.
    if (network) network->SetEventSink(nullptr);
}

void AdService::SetNetwork(std::unique_ptr<AdNetwork> replacement) {
    if (network) network->SetEventSink(nullptr);
    network = std::move(replacement);
    {
        std::lock_guard<std::mutex> lock(queueLock);
        queue.clear();
    }
    network->SetEventSink([this](AdEvent event) { Post(std::move(event)); });
}

int AdService::Subscribe(AdFormat format, Listener listener) {
    const int id = nextSubscription++;
    subscriptions.push_back({id, format, std::move(listener)});
    return id;
}

void AdService::Unsubscribe(int subscription) {
    std::erase_if(subscriptions,
                  [subscription](const Subscription& s) { return s.id == subscription; });
}

void AdService::Post(AdEvent event) {
    std::lock_guard<std::mutex> lock(queueLock);
    queue.push_back(std::move(event));
}

void AdService::BeginFrame() {
    // Stepping the network before the swap lets events it raises here go out in this same frame.
    network->Update(Time::RealTime());
    std::vector<AdEvent> events;
    {
        std::lock_guard<std::mutex> lock(queueLock);
        events.swap(queue);
    }
    for (const AdEvent& event : events)
        Deliver(event);
}

void AdService::Deliver(const AdEvent& event) {
    // A listener may subscribe or unsubscribe while hearing the event.
    std::vector<int> ids;
    for (const Subscription& s : subscriptions) {
        if (s.format == event.format) ids.push_back(s.id);
    }
    for (int id : ids) {
        auto it = std::find_if(subscriptions.begin(), subscriptions.end(),
                               [id](const Subscription& s) { return s.id == id; });
        if (it == subscriptions.end()) continue;
        // The copy keeps the function alive if the listener unsubscribes itself or a new
        // subscription moves the vector's storage.
        const Listener listener = it->listener;
        listener(event);
    }
}

}  // namespace engine
