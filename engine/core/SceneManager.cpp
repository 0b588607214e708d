/*
 * Keeps scene builders by name and changes scene in two steps. LoadScene only records a known
 * name; RunPendingLoad later clears the old scene, runs the builder and injects the result. A
 * std::exception from the builder is logged and kept in _lastError, and injection still follows.
 */
#include "engine/core/SceneManager.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

void SceneManager::RegisterScene(std::string name, Builder builder) {
    _builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) const {
    return _builders.find(name) != _builders.end();
}

void SceneManager::LoadScene(std::string name) {
    if (!HasScene(name)) {
        Log::Error("No scene named '" + name + "' to load");
        return;
    }
    _pending = std::move(name);
}

void SceneManager::RunPendingLoad() {
    if (_pending.empty()) {
        return;
    }
    const std::string name = std::move(_pending);
    // Emptied before the listener and builder run, so a LoadScene they call stays pending for the
    // next run.
    _pending.clear();
    const auto found = _builders.find(name);
    if (found == _builders.end()) {
        return;
    }
    // A copy: the builder may register scenes.
    const Builder builder = found->second;
    if (_beforeLoad) {
        _beforeLoad();
    }

    Scene& scene = _engine.GetScene();
    scene.DestroyNonPersistent();
    _engine.GetContainer().DropDead();
    scene.SetName(name);
    _active = name;
    ++_loadCount;
    _lastError.clear();

    // Counted after the destruction, so injection starts at the first component the builder adds.
    const std::size_t firstComponent = scene.ComponentCount();
    {
        Scene::BuildScope build(scene);
        try {
            builder(scene);
        } catch (const std::exception& error) {
            _lastError = error.what();
            Log::Error("Scene '" + name + "' failed to build: " + _lastError);
        }
    }
    scene.Inject(_engine.GetContainer(), firstComponent);
}

}  // namespace engine
