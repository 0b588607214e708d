#pragma once
// How a mesh is shaded: a named asset with a colour and a few switches the renderer honours.

#include <string>

#include "engine/math/Math.h"

namespace engine {

struct Material {
    std::string name{};
    // Multiplied with the mesh colour and the renderer's tint.
    glm::vec4 color{1.0f};
    // Draws a silhouette line around the mesh (the merge hint's highlight).
    bool outlined = false;
    glm::vec4 outlineColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Silhouette thickness in world units.
    float outlineWidth = 0.05f;
    // Ignores lighting: the colour is drawn as it is.
    bool unlit = false;
    // Blended with what is behind it using the colour's alpha, drawn after the opaque meshes.
    bool transparent = false;
};

}  // namespace engine
