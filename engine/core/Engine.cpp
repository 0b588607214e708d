/*
 * Drives the game frame by frame and sets the order in which it is torn down. Step advances the
 * clock and takes the phases in enum order; in each, RunPhase does the engine's own work first and
 * RunSystems then ticks the systems registered for it. Exceptions are caught and logged per phase
 * and per system, so one failure does not keep the later ones from running. Systems may be added
 * or removed during a tick, because removal only nulls entries until the walk is over.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/EventRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticReset.h"

namespace engine {

namespace {

Engine* current = nullptr;

// Called from the constructor's initializer list, so a second engine throws before it builds a
// scene manager or scene. The throw comes before the assignment, leaving the first engine current.
Engine* Claim(Engine* engine) {
    if (current != nullptr) {
        throw std::logic_error("Only one engine may live at a time");
    }
    current = engine;
    return engine;
}

constexpr const char* PhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
            return "input";
        case FramePhase::Update:
            return "update";
        case FramePhase::Routines:
            return "routines";
        case FramePhase::Navigation:
            return "navigation";
        case FramePhase::Tweens:
            return "tweens";
        case FramePhase::LateUpdate:
            return "late update";
        case FramePhase::Destroy:
            return "destroy";
        case FramePhase::SceneLoad:
            return "scene load";
        case FramePhase::PreferenceCommit:
            return "preference commit";
        case FramePhase::Render:
            return "render";
        case FramePhase::Audio:
            return "audio";
    }
    return "?";
}

}  // namespace

Engine::Engine(EngineSettings settings)
    : _random(settings.seed),
      _routines(_time),
      _sceneManager(*Claim(this)),
      _scene(std::make_unique<Scene>(*this)),
      _screenSize(settings.screenSize) {}

Engine::~Engine() {
    // Objects first: their OnDestroy may still reach the services.
    _scene->DestroyAll();
    // Routines, bindings and system lists go before the services, so none of them is still in use
    // here when a service dies.
    _routines.Clear();
    _container.Clear();
    for (auto& systems : _systems) {
        systems.clear();
    }
    // Popped one by one from the back, since clearing the vector would not promise newest first.
    while (!_services.empty()) {
        _services.pop_back();
    }
    _scene.reset();
    EventRegistry::ClearAll();
    StaticReset::RunAll();
    // Cleared last, so code run by the teardown above can still reach this engine through
    // Current().
    current = nullptr;
}

Engine* Engine::Current() {
    return current;
}

void Engine::Step(float realDeltaSeconds) {
    // A nested call would advance the clock and restart the phases in the middle of a walk, so it
    // is refused.
    if (_inFrame) {
        Log::Error("Engine::Step was called from inside a frame; ignored");
        return;
    }
    _inFrame = true;
    _time.Advance(realDeltaSeconds);
    for (int phase = 0; phase < FramePhaseCount; ++phase) {
        RunPhase(static_cast<FramePhase>(phase));
    }
    _inFrame = false;
}

void Engine::RunPhase(FramePhase phase) {
    _phase = phase;
    // The try covers the whole of the phase's own work: if a start step's exception gets this far,
    // RunUpdate is skipped for this frame, but the phase's systems still tick.
    try {
        switch (phase) {
            case FramePhase::Update:
                _scene->RunStartSteps();
                _scene->RunUpdate();
                break;
            case FramePhase::Routines:
                _routines.Tick();
                break;
            case FramePhase::LateUpdate:
                _scene->RunLateUpdate();
                break;
            case FramePhase::Destroy:
                _scene->RunDestroys();
                break;
            case FramePhase::SceneLoad: {
                const auto loads = _sceneManager.LoadCount();
                _sceneManager.RunPendingLoad();
                // The count changes only if a load really happened. Without the start steps here,
                // the new scene would wait for the next frame's Update phase, after this frame's
                // render.
                if (_sceneManager.LoadCount() != loads) {
                    // A scene starts before it is first drawn, so its first picture is the scene
                    // set up, not its bare build.
                    _scene->RunStartSteps();
                }
                break;
            }
            default:
                break;
        }
    } catch (const std::exception& error) {
        Log::Error(std::string("The ") + PhaseName(phase) + " phase failed: " + error.what());
    } catch (...) {
        Log::Error(std::string("The ") + PhaseName(phase) + " phase failed");
    }
    RunSystems(phase);
}

void Engine::RunSystems(FramePhase phase) {
    auto& systems = _systems[static_cast<std::size_t>(phase)];
    // The count is taken up front and entries are read by index: a system added during a tick may
    // reallocate the list, and it first runs the next time this phase comes round.
    const std::size_t count = systems.size();
    for (std::size_t i = 0; i < count; ++i) {
        IFrameSystem* system = systems[i];
        if (system == nullptr) {
            continue;
        }
        try {
            system->Tick(phase, *this);
        } catch (const std::exception& error) {
            Log::Error(std::string("A system of the ") + PhaseName(phase) + " phase failed: " + error.what());
        } catch (...) {
            Log::Error(std::string("A system of the ") + PhaseName(phase) + " phase failed");
        }
    }
    // Sweeps all the lists, since a removed system may have been registered for several phases. No
    // walk is under way at this point.
    if (_systemsDirty) {
        _systemsDirty = false;
        for (auto& list : _systems) {
            std::erase(list, nullptr);
        }
    }
}

void Engine::AddSystem(FramePhase phase, IFrameSystem* system) {
    if (system == nullptr) {
        return;
    }
    auto& systems = _systems[static_cast<std::size_t>(phase)];
    // Registering the same system twice for one phase keeps one entry; it may still be listed
    // under other phases.
    if (std::find(systems.begin(), systems.end(), system) == systems.end()) {
        systems.push_back(system);
    }
}

void Engine::RemoveSystem(IFrameSystem* system) {
    // Nulled, not erased: a phase may be walking its list right now.
    for (auto& systems : _systems) {
        for (auto& entry : systems) {
            if (entry == system) {
                entry = nullptr;
                _systemsDirty = true;
            }
        }
    }
    // Outside a frame no list is being walked, so the nulls can go at once; inside one, RunSystems
    // sweeps them.
    if (!_inFrame && _systemsDirty) {
        _systemsDirty = false;
        for (auto& list : _systems) {
            std::erase(list, nullptr);
        }
    }
}

void Engine::NotifyPause(bool paused) {
    if (_paused == paused) {
        return;
    }
    // Stored before the event fires, so listeners asking IsPaused() see the new state. Repeated
    // reports of the same state raise nothing.
    _paused = paused;
    _applicationPaused.Invoke(paused);
}

void Engine::NotifyQuit() {
    _applicationQuitting.Invoke();
}

}  // namespace engine
