#pragma once
// Owns one running game: clocks, random, input, scenes, the container, module systems and services.
// Exactly one engine lives at a time (Engine::Current()); tests make one per test.

#include <array>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "engine/core/FramePhase.h"
#include "engine/core/IFrameSystem.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace engine {

class Scene;

struct EngineSettings {
    std::uint32_t seed = Random::DefaultSeed;
    glm::ivec2 screenSize{1080, 1920};
};

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    // Destroys every object, then the services, then clears the static events and runs the StaticResets.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine, or nullptr.
    static Engine* Current();

    Time& GetTime() { return _time; }
    Random& GetRandom() { return _random; }
    Input& GetInput() { return _input; }
    Scene& GetScene() { return *_scene; }
    SceneManager& GetSceneManager() { return _sceneManager; }
    Container& GetContainer() { return _container; }
    RoutineScheduler& GetRoutines() { return _routines; }

    // Pixels; the platform keeps it current.
    glm::ivec2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(glm::ivec2 size) { _screenSize = size; }

    // Runs one frame: time, input, start steps, OnUpdate, routines, navigation, tweens, OnLateUpdate,
    // deferred destroys, scene load, preference commit, render, audio. No exception leaves it.
    void Step(float realDeltaSeconds);
    // The phase running now (meaningful inside Step).
    FramePhase CurrentPhase() const { return _phase; }
    bool IsInFrame() const { return _inFrame; }

    // The engine does not own systems; a system is removed before it dies.
    void AddSystem(FramePhase phase, IFrameSystem* system);
    void RemoveSystem(IFrameSystem* system);

    // Modules hang their managers here; destroyed after the scene, newest first.
    template <class T>
    T& AddService(std::unique_ptr<T> service) {
        T& ref = *service;
        std::shared_ptr<void> holder(std::move(service));
        if (const std::size_t at = FindService(typeid(T)); at < _services.size()) {
            _services[at].second = std::move(holder);
            return ref;
        }
        _services.emplace_back(&typeid(T), std::move(holder));
        return ref;
    }
    // Components look services up every frame: a lookup compares type identities, not names.
    template <class T>
    T* GetService() const {
        const std::size_t at = FindService(typeid(T));
        return at < _services.size() ? static_cast<T*>(_services[at].second.get()) : nullptr;
    }

    // The platform reports the app going to the background and back, and the coming exit; the
    // preference store commits on both.
    void NotifyPause(bool paused);
    void NotifyQuit();
    bool IsPaused() const { return _paused; }
    Event<bool>& ApplicationPaused() { return _applicationPaused; }
    Event<>& ApplicationQuitting() { return _applicationQuitting; }

private:
    // The index of the service of that type, or the count when there is none. The same type has the
    // same type_info within one program; comparing by name is the fallback across libraries.
    std::size_t FindService(const std::type_info& type) const {
        for (std::size_t i = 0; i < _services.size(); ++i) {
            if (_services[i].first == &type) {
                return i;
            }
        }
        for (std::size_t i = 0; i < _services.size(); ++i) {
            if (*_services[i].first == type) {
                return i;
            }
        }
        return _services.size();
    }
    void RunPhase(FramePhase phase);
    void RunSystems(FramePhase phase);

    Time _time;
    Random _random;
    Input _input;
    Container _container;
    RoutineScheduler _routines;
    SceneManager _sceneManager;
    std::unique_ptr<Scene> _scene;
    glm::ivec2 _screenSize;
    std::array<std::vector<IFrameSystem*>, FramePhaseCount> _systems;
    std::vector<std::pair<const std::type_info*, std::shared_ptr<void>>> _services;
    Event<bool> _applicationPaused;
    Event<> _applicationQuitting;
    FramePhase _phase = FramePhase::Input;
    bool _inFrame = false;
    bool _paused = false;
    bool _systemsDirty = false;
};

}  // namespace engine
