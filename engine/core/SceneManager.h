#pragma once
// Scenes by name: registered builders, and the load that runs at the end of the frame.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Engine;
class Scene;

class SceneManager {
public:
    using Builder = std::function<void(Scene& scene)>;

    explicit SceneManager(Engine& engine) : _engine(engine) {}

    void RegisterScene(std::string name, Builder builder);
    bool HasScene(std::string_view name) const;
    // Loads at the end of this frame: every object not under a persistent root is destroyed, the builder
    // runs, creation steps run, the installers bind and the scene is injected; the engine then runs its
    // start steps before the frame is drawn, and its updates begin in the next frame. An unknown name
    // logs an error and changes nothing. The last call wins.
    void LoadScene(std::string name);
    bool IsLoadPending() const { return !_pending.empty(); }
    const std::string& ActiveSceneName() const { return _active; }
    int LoadCount() const { return _loadCount; }
    // What stopped the last builder ("" when it ran through); the objects it made before stay.
    const std::string& LastError() const { return _lastError; }

    // The engine calls it in the scene-load phase.
    void RunPendingLoad();
    // Runs just before every load, while the scene being left still stands and nothing of the next has
    // run: a tool notes there the state a scene starts from. One listener; an empty one removes it.
    void SetBeforeLoad(std::function<void()> listener) { _beforeLoad = std::move(listener); }

private:
    Engine& _engine;
    std::map<std::string, Builder, std::less<>> _builders;
    std::string _pending;
    std::string _active;
    std::string _lastError;
    int _loadCount = 0;
    std::function<void()> _beforeLoad;
};

}  // namespace engine
