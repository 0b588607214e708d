#pragma once
// Draws a sprite as a flat picture in its object's xy plane (facing -z), around the sprite's pivot.

#include <memory>
#include <utility>

#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    // Simple: the sprite at its own size (pixels over pixels per unit). Sized: stretched to Size(),
    // nine-sliced by the sprite's border.
    enum class DrawMode { Simple, Sized };

    SpriteRenderer() = default;

    // None draws nothing.
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }

    glm::vec4 Color() const { return _color; }
    void SetColor(glm::vec4 color) { _color = color; }

    DrawMode GetDrawMode() const { return _drawMode; }
    void SetDrawMode(DrawMode mode) { _drawMode = mode; }
    // World units. In simple mode the sprite's own size (zero without a sprite); in sized mode the
    // size set here.
    glm::vec2 Size() const;
    // Width and height for sized mode; a simple renderer keeps it for when it is switched to sized.
    void SetSize(glm::vec2 size) { _size = size; }

    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    // Higher orders draw on top of lower ones; equal orders draw in RenderWorld order.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // The drawn rectangle in the object's local plane: (left, bottom, right, top), placed by the pivot.
    glm::vec4 LocalRect() const;

private:
    std::shared_ptr<const Sprite> _sprite;
    glm::vec4 _color{1.0f};
    DrawMode _drawMode = DrawMode::Simple;
    glm::vec2 _size{1.0f};
    bool _flipX = false;
    bool _flipY = false;
    int _sortingOrder = 0;
};

}  // namespace engine
