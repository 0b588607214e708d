#pragma once
// The frame system that hands the input phase's pointer and typed text to the current event system.
// It runs after the platform's input poll, as long as the platform was hooked up before the first
// event system was enabled (the runner is made when the game starts).

#include <vector>

#include "engine/core/IFrameSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;
class EventSystem;

class UIInputModule final : public IFrameSystem {
public:
    // The engine's module, installed on first use as a service ticking in the input phase.
    static UIInputModule& Of(Engine& engine);
    UIInputModule() = default;
    ~UIInputModule() override;
    UIInputModule(const UIInputModule&) = delete;
    UIInputModule& operator=(const UIInputModule&) = delete;

    void Add(EventSystem& events);
    void Remove(EventSystem& events);
    EventSystem* Current() const;

    void Tick(FramePhase phase, Engine& engine) override;

private:
    std::vector<Ref<EventSystem>> _enabled;  // enabling order
    Engine* _engine = nullptr;
};

}  // namespace engine
