#include "engine/storage/PreferenceCommitSystem.h"

#include "engine/core/Engine.h"
#include "engine/storage/IPreferenceStore.h"

namespace engine {

PreferenceCommitSystem::PreferenceCommitSystem(Engine& engine, IPreferenceStore& store)
    : _engine(engine), _store(store) {
    _engine.AddSystem(FramePhase::PreferenceCommit, this);
    // Going to the background may be the last thing the app does: commit at once.
    _paused = _engine.ApplicationPaused().Subscribe([this](bool paused) {
        if (paused) {
            _store.Commit();
        }
    });
    _quitting = _engine.ApplicationQuitting().Subscribe([this] { _store.Commit(); });
}

PreferenceCommitSystem::~PreferenceCommitSystem() {
    _engine.RemoveSystem(this);
    _store.Commit();
}

void PreferenceCommitSystem::Tick(FramePhase, Engine&) {
    _store.Commit();
}

}  // namespace engine
