#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/platform/AdNetwork.h"

namespace engine {

// The advertising network of the running game and the hand-over of its events to the main
// thread: whatever thread raises them, listeners hear them at the start of a frame, in order.
// Starts with the built-in network, which shows its own placeholder ads.
class AdService : public EngineSystem {
public:
    using Listener = std::function<void(const AdEvent&)>;

    AdService();
    ~AdService() override;

    AdNetwork& Network() { return *network; }
    // Swaps the network (a platform's SDK); events still queued from the old one are dropped.
    void SetNetwork(std::unique_ptr<AdNetwork> replacement);

    // Listens to one format's events until unsubscribed; returns the subscription.
    int Subscribe(AdFormat format, Listener listener);
    void Unsubscribe(int subscription);

    // Any thread.
    void Post(AdEvent event);

    // Steps the network's clock, then delivers the queued events.
    void BeginFrame() override;
    int Order() const override { return -100; }

private:
    void Deliver(const AdEvent& event);

    std::unique_ptr<AdNetwork> network;
    std::mutex queueLock;
    std::vector<AdEvent> queue;
    struct Subscription {
        int id;
        AdFormat format;
        Listener listener;
    };
    std::vector<Subscription> subscriptions;
    int nextSubscription = 1;
};

}  // namespace engine
