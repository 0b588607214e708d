/*
 * Keeps the enabled event systems in a list and, in each input phase, passes the pointer input and
 * typed text to the newest one that is active. The engine holds the module as a service and also
 * ticks it as a system.
 */
#include "engine/ui/UIInputModule.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextInput.h"

namespace engine {

UIInputModule::~UIInputModule() {
    // Only Of() sets _engine, so a module built directly has no registration to take back.
    if (_engine != nullptr) {
        _engine->RemoveSystem(this);
    }
}

UIInputModule& UIInputModule::Of(Engine& engine) {
    if (UIInputModule* existing = engine.GetService<UIInputModule>()) {
        return *existing;
    }
    UIInputModule& module = engine.AddService(std::make_unique<UIInputModule>());
    module._engine = &engine;
    engine.AddSystem(FramePhase::Input, &module);
    return module;
}

void UIInputModule::Add(EventSystem& events) {
    // Adding a listed system again moves it to the end, where Current() looks first, and leaves no
    // duplicate.
    Remove(events);
    _enabled.emplace_back(&events);
}

void UIInputModule::Remove(EventSystem& events) {
    // Also sweeps out refs whose event system is gone.
    std::erase_if(_enabled, [&events](const Ref<EventSystem>& ref) { return !ref || ref.Get() == &events; });
}

EventSystem* UIInputModule::Current() const {
    for (auto it = _enabled.rbegin(); it != _enabled.rend(); ++it) {
        if (EventSystem* events = it->Get(); events != nullptr && events->IsActiveAndEnabled()) {
            return events;
        }
    }
    return nullptr;
}

void UIInputModule::Tick(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::Input) {
        return;
    }
    // Taken every frame, so text typed while no event system listens is dropped, not saved up.
    const std::vector<TextInput::Entry> text = TextInput::Of(engine).Take();
    if (EventSystem* events = Current()) {
        events->Process(engine.GetInput(), text);
    }
}

}  // namespace engine
