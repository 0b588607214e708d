/*
 * Ensures a RectTransform when a graphic is created, and works out the drawn alpha on each call,
 * leaving the stored colour unchanged.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

glm::vec4 Graphic::DrawColor() const {
    glm::vec4 color = _color;
    color.a *= CanvasGroup::AlphaOf(GetGameObject());
    return color;
}

RectTransform& Graphic::GetRectTransform() const {
    return RectTransform::Ensure(GetGameObject());
}

void Graphic::OnCreate() {
    RectTransform::Ensure(GetGameObject());
}

}  // namespace engine
