#pragma once
// Commits a preference store once per frame, and again when the app pauses or quits.

#include "engine/core/IFrameSystem.h"
#include "engine/core/Subscription.h"

namespace engine {

class Engine;
class IPreferenceStore;

class PreferenceCommitSystem final : public IFrameSystem {
public:
    PreferenceCommitSystem(Engine& engine, IPreferenceStore& store);
    ~PreferenceCommitSystem() override;
    PreferenceCommitSystem(const PreferenceCommitSystem&) = delete;
    PreferenceCommitSystem& operator=(const PreferenceCommitSystem&) = delete;

    void Tick(FramePhase phase, Engine& engine) override;

private:
    Engine& _engine;
    IPreferenceStore& _store;
    Subscription _paused;
    Subscription _quitting;
};

}  // namespace engine
