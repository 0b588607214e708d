/*
 * Builds windows and HUD pieces in two steps: first an object with its rect under a parent, then
 * the image, button, label or tween added to it. The Element overloads, Stretched and Placed all
 * end in the one Element that takes two anchors, so rects are set up in a single place. The looks
 * build on each other too: Panel and ButtonLook go through Icon, and Caption through TextIn, Text
 * and AsTitle. The kit itself holds only pointers to the scene, the palette and the layout.
 */
#include "game/services/UiKit.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/AspectPlacement.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "game/content/ArtPalette.h"
#include "game/services/UiArt.h"

namespace game {

// Nothing is copied, so the scene, the engine's palette and the layout must outlive the kit. rects
// may be null; then only the calls that look up a rect by name throw.
UiKit::UiKit(engine::Scene& scene, const UiRects* rects)
    : _scene(&scene), _colors(&ArtPalette::Of(scene.GetEngine())), _rects(rects) {}

engine::GameObject* UiKit::Child(const std::string& name, engine::Transform& parent) const {
    return _scene->CreateGameObject(name, &parent);
}

engine::GameObject* UiKit::Stretched(const std::string& name, engine::Transform& parent) const {
    // Anchors on the parent's opposite corners with no offset and no size delta make the child
    // cover the parent and follow its size.
    return Element(name, parent, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
}

engine::GameObject* UiKit::Element(const std::string& name, engine::Transform& parent, glm::vec2 anchor,
                                   glm::vec2 position, glm::vec2 size) const {
    // With both anchors on one point there is no stretch for the size delta to add to, so size is
    // the element's real size.
    return Element(name, parent, anchor, anchor, position, size);
}

engine::GameObject* UiKit::Element(const std::string& name, engine::Transform& parent, glm::vec2 anchorMin,
                                   glm::vec2 anchorMax, glm::vec2 position, glm::vec2 sizeDelta) const {
    engine::GameObject* object = Child(name, parent);
    engine::RectTransform& rect = engine::RectTransform::Ensure(*object);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(sizeDelta);
    return object;
}

engine::GameObject* UiKit::Element(const std::string& name, engine::Transform& parent,
                                   const UiPlace& place) const {
    return Element(name, parent, place.anchor, place.position, place.size);
}

engine::GameObject* UiKit::Placed(const std::string& name, engine::Transform& parent,
                                  const UiRect& at) const {
    engine::GameObject* object = Element(name, parent, at.anchor, at.position, at.size);
    // The pivot follows the anchor, so position is measured from the element's matching edge. With
    // anchor (1, 0.5) and position (-20, 0), its right edge sits 20 units inside the parent's
    // right edge. Element leaves the pivot as it is.
    engine::RectTransform::Ensure(*object).SetPivot(at.anchor);
    // wideAnchor alone decides whether there is a second arrangement for wide screens; without it,
    // widePosition and wideSize are ignored.
    if (at.wideAnchor.has_value()) {
        object->AddComponent<engine::AspectPlacement>()->SetWide(*at.wideAnchor, at.widePosition,
                                                                 at.wideSize);
    }
    return object;
}

const UiRect& UiKit::Rect(const std::string& name) const {
    auto at = _rects != nullptr ? _rects->find(name) : UiRects::const_iterator{};
    // The null test has to come first: without a layout, at is an empty iterator that must not be
    // compared. A null layout and an unknown name give the same exception. The reference returned
    // points into the layout.
    if (_rects == nullptr || at == _rects->end()) {
        throw std::out_of_range("no rect named " + name + " in the layout");
    }
    return at->second;
}

engine::GameObject* UiKit::Placed(const std::string& rect, engine::Transform& parent,
                                  const char* name) const {
    // The object is called after its rect unless another name is given. Rect runs before the
    // object is made, so an unknown rect throws without leaving a half-built object in the scene.
    return Placed(name != nullptr ? std::string(name) : rect, parent, Rect(rect));
}

engine::Canvas* UiKit::Canvas(const std::string& name, engine::Transform* parent, int order) const {
    auto* canvas = _scene->CreateGameObject(name, parent)->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(order);
    return canvas;
}

engine::Image* UiKit::Fill(engine::GameObject& object, glm::vec4 color, bool raycastTarget) const {
    auto* image = object.AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(raycastTarget);
    return image;
}

engine::Image* UiKit::Dimmer(engine::GameObject& object) const {
    return Fill(object, _colors->dimmer);
}

// Each call adds an Image without looking for one already there, as Fill does, so an object should
// go through just one of the image helpers.
engine::Image* UiKit::Icon(engine::GameObject& object, const char* sprite, bool raycastTarget) const {
    auto* image = object.AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->SetRaycastTarget(raycastTarget);
    return image;
}

engine::Image* UiKit::Icon(engine::GameObject& object, const char* sprite, glm::vec4 tint,
                           bool raycastTarget) const {
    engine::Image* image = Icon(object, sprite, raycastTarget);
    image->SetColor(tint);
    return image;
}

engine::Image* UiKit::Panel(engine::GameObject& object, glm::vec4 color, bool raycastTarget) const {
    engine::Image* image = Icon(object, UiArt::Panel, color, raycastTarget);
    // Nine-slicing keeps the rounded corners their own size; a plain image would stretch them
    // along with the rect.
    image->SetImageType(engine::Image::Type::Sliced);
    return image;
}

// Gives only the picture of a button, with nothing to press; Button calls this and then adds the
// component that takes the press.
engine::Image* UiKit::ButtonLook(engine::GameObject& object, glm::vec4 color, bool raycastTarget) const {
    engine::Image* image = Icon(object, UiArt::Button, color, raycastTarget);
    image->SetImageType(engine::Image::Type::Sliced);
    return image;
}

engine::Button* UiKit::Button(engine::GameObject& object, glm::vec4 color) const {
    ButtonLook(object, color);
    return object.AddComponent<engine::Button>();
}

engine::Button* UiKit::Button(const std::string& name, engine::Transform& parent, const UiPlace& place,
                              glm::vec4 color) const {
    return Button(*Element(name, parent, place), color);
}

engine::Label* UiKit::Text(engine::GameObject& object, std::string text, float fontSize) const {
    auto* label = object.AddComponent<engine::Label>();
    label->SetText(std::move(text));
    label->SetFontSize(fontSize);
    return label;
}

engine::Label* UiKit::TextIn(const std::string& name, engine::Transform& parent, std::string text,
                             float fontSize) const {
    return Text(*Stretched(name, parent), std::move(text), fontSize);
}

engine::Label* UiKit::TextAt(const std::string& name, engine::Transform& parent, const UiPlace& place,
                             std::string text, float fontSize) const {
    return Text(*Element(name, parent, place), std::move(text), fontSize);
}

engine::Label* UiKit::TextAt(const std::string& name, engine::Transform& parent, const UiPlace& place,
                             std::string text, float fontSize, glm::vec4 color) const {
    engine::Label* label = TextAt(name, parent, place, std::move(text), fontSize);
    label->SetColor(color);
    return label;
}

engine::Label* UiKit::Caption(engine::Button& button, std::string text, float fontSize,
                              const std::string& name) const {
    engine::GameObject& object = button.GetGameObject();
    // Without a name the label is called after its button: "Claim" gets "ClaimLabel". As a
    // stretched child it covers the button's whole rect and moves with it.
    engine::Label* label = TextIn(name.empty() ? object.Name() + "Label" : name, object.GetTransform(),
                                  std::move(text), fontSize);
    AsTitle(*label);
    return label;
}

// Changes the font and outline only; text, size and colour stay as they were set.
void UiKit::AsTitle(engine::Label& label) const {
    label.SetFont(TitleFont);
    label.SetOutline(_colors->outline, OutlineWidth);
}

// Leaves the font alone. A label can be both title and money, in either order, because both set
// the same outline.
void UiKit::AsMoney(engine::Label& label) const {
    label.SetIcon(UiArt::Coin);
    label.SetOutline(_colors->outline, OutlineWidth);
}

// Only the duration is set here; what the tween animates, and when, is left to the caller through
// the returned pointer.
engine::UITween* UiKit::Tween(engine::GameObject& object, float duration) const {
    auto* tween = object.AddComponent<engine::UITween>();
    tween->SetDuration(duration);
    return tween;
}

}  // namespace game
