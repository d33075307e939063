/*
 * Keeps a work queue and one advert overlay in a module of the current engine, which the free
 * functions look up on each call.
 */
#include "services/ads/advert_module.h"

#include <vector>

#include "platform/core/core.h"
#include "services/ads/advert_overlay.h"

namespace ads {

namespace {

class AdvertModule : public engine::EngineModule {
public:
    std::vector<std::function<void()>> waiting;
    engine::Ref<AdvertOverlay> overlay;

    // Work posted while this runs waits for the next frame.
    void OnUpdate() override {
        std::vector<std::function<void()>> now;
        // Emptying the queue first means work that posts more appends to another vector, not to
        // the one being looped over.
        now.swap(waiting);
        for (auto& work : now) work();
    }
};

AdvertModule* Module() {
    engine::Engine* e = engine::Engine::TryCurrent();
    return e ? &e->GetOrAddModule<AdvertModule>() : nullptr;
}

}  // namespace

void PostLater(std::function<void()> work) {
    if (AdvertModule* m = Module()) m->waiting.push_back(std::move(work));
}

AdvertOverlay* Overlay() {
    AdvertModule* m = Module();
    if (!m) return nullptr;
    if (!m->overlay) m->overlay = engine::Ref<AdvertOverlay>(AdvertOverlay::Create(*engine::Engine::TryCurrent()));
    return m->overlay.Get();
}

AdvertOverlay* ExistingOverlay() {
    engine::Engine* e = engine::Engine::TryCurrent();
    // GetModule, unlike the GetOrAddModule in Module(), adds nothing, so taking an advert down
    // never creates the state it looks for.
    AdvertModule* m = e ? e->GetModule<AdvertModule>() : nullptr;
    return m ? m->overlay.Get() : nullptr;
}

}  // namespace ads
