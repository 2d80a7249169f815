/*
 * Gates interstitials behind one flag. ShowAds does nothing while Block is set; otherwise it shows
 * an ad if one is loaded and goes on to DelayAds, which starts the Spacing routine. That routine
 * raises Block, waits and lowers it again.
 */
#include "game/services/TimeControlAds.h"

#include "engine/content/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "game/services/AdsManager.h"
#include "game/services/StorageLocal.h"

namespace game {

void TimeControlAds::Awake() {
    // A second copy destroys its whole game object and leaves the first one, kept across scene
    // loads, in charge.
    if (instance) {
        engine::Object::Destroy(&GetGameObject());
        return;
    }
    instance.Reset(this);
    engine::SceneManager::DontDestroyOnLoad(GetGameObject());
}

void TimeControlAds::Start() {
    Block = false;
}

void TimeControlAds::ShowAds() {
    if (Block) return;
    // With ads removed the call ends before DelayAds, so no spacing starts.
    if (const StorageLocal* storage = StorageLocal::Instance();
        storage != nullptr && storage->GetRemoveAds()) {
        return;
    }
    if (AdsManager* ads = AdsManager::instance(); ads != nullptr && ads->IsIntertitialLoaded()) {
        ads->ShowIntertitial();
    }
    DelayAds();
}

void TimeControlAds::DelayAds() {
    // A new spacing starts the wait afresh; an older one must not lift the block early.
    if (spacing) StopRoutine(spacing);
    spacing = StartRoutine(Spacing(TimeShow));
}

engine::Routine TimeControlAds::Spacing(float seconds) {
    Block = true;
    co_await engine::WaitRealSeconds{seconds};
    Block = false;
    // Cleared so that the next DelayAds does not stop a routine that has already ended.
    spacing = {};
}

void TimeControlAds::Describe(engine::FieldBuilder<engine::Component>& f) {
    f.Field("TimeShow", &TimeControlAds::TimeShow);
    f.Field("Block", &TimeControlAds::Block);
    f.Field("isShowAds", &TimeControlAds::isShowAds);
    f.Field("countime", &TimeControlAds::countime);
    f.Field("BlockedByFull", &TimeControlAds::BlockedByFull);
}

WRECKWAY_REGISTER_COMPONENT(TimeControlAds)

}  // namespace game
