#pragma once
// The base of everything the renderer draws from the scene. A renderer is drawn while it is enabled
// and its object is active; it is then listed in the engine's RenderWorld.

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class RenderWorld;

class Renderer : public Component {
public:
    ~Renderer() override;

    // Enabled, on an object active in the hierarchy: what the renderer draws this frame.
    bool IsVisible() const { return IsActiveAndEnabled(); }
    glm::mat4 LocalToWorld() const;

protected:
    Renderer() = default;

    // Subclasses that add their own steps call these first.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;

    // The world this renderer is listed in, while it is, and its places in the world's lists: the
    // list of every renderer and the list of its kind (-1: none), so it leaves in constant time, even
    // from its destructor when its kind is gone.
    RenderWorld* _world = nullptr;
    std::size_t _slot = 0;
    int _kind = -1;
    std::size_t _kindSlot = 0;
};

}  // namespace engine
