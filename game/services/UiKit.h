#pragma once
// The one set of helpers every window and HUD control is built with: objects placed in their parent's
// rect, panels, buttons, labels and icons, all in the look the art data paints (palette and sprites).

#include <map>
#include <optional>
#include <string>

#include "engine/math/Math.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class Label;
class Scene;
class Transform;
class UITween;
}  // namespace engine

namespace game {

struct ArtPalette;

// A control anchored at one point of its parent (both anchors there), offset and sized from it; its
// pivot stays in its middle.
struct UiPlace {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f, 100.0f};
};

// A control of ui.json: anchored and pivoted at one point, with a place of its own on a wide screen.
struct UiRect {
    glm::vec2 anchor{0.5f, 0.5f};  // anchorMin = anchorMax = pivot
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f, 100.0f};
    // Where it stands instead while the screen is wider than tall; optional.
    std::optional<glm::vec2> wideAnchor;
    glm::vec2 widePosition{0.0f};
    // Its size there, when it differs.
    std::optional<glm::vec2> wideSize;
};

// The rects of ui.json by control name.
using UiRects = std::map<std::string, UiRect>;

class UiKit {
public:
    // The font name of titles and big captions; body text uses the default face.
    static constexpr const char* TitleFont = "title";
    // Titles and amounts are rimmed (in the palette's outline), so white text reads on gold, green and
    // snow alike.
    static constexpr float OutlineWidth = 4.0f;

    // `rects` (kept by pointer, so it must outlive the build) lets Placed find controls by name.
    explicit UiKit(engine::Scene& scene, const UiRects* rects = nullptr);

    engine::Scene& GetScene() const { return *_scene; }
    const ArtPalette& Colors() const { return *_colors; }

    // Objects, in their parent's rect.
    engine::GameObject* Child(const std::string& name, engine::Transform& parent) const;
    // Covers the whole parent.
    engine::GameObject* Stretched(const std::string& name, engine::Transform& parent) const;
    engine::GameObject* Element(const std::string& name, engine::Transform& parent, glm::vec2 anchor,
                                glm::vec2 position, glm::vec2 size) const;
    // Anchored between two corners, offset and sized from there.
    engine::GameObject* Element(const std::string& name, engine::Transform& parent, glm::vec2 anchorMin,
                                glm::vec2 anchorMax, glm::vec2 position, glm::vec2 sizeDelta) const;
    engine::GameObject* Element(const std::string& name, engine::Transform& parent,
                                const UiPlace& place) const;
    engine::GameObject* Placed(const std::string& name, engine::Transform& parent, const UiRect& rect) const;
    // The kit's rect of that name; a name the rects lack throws, naming it.
    const UiRect& Rect(const std::string& name) const;
    // The control named `rect` in the kit's rects; the object is named `name` when given.
    engine::GameObject* Placed(const std::string& rect, engine::Transform& parent,
                               const char* name = nullptr) const;
    // A canvas of its own, drawn over those of lower order.
    engine::Canvas* Canvas(const std::string& name, engine::Transform* parent, int order) const;

    // Looks.
    // A flat colour (a dimmer, a plate, a gauge).
    engine::Image* Fill(engine::GameObject& object, glm::vec4 color, bool raycastTarget = true) const;
    // The window's veil: takes every tap that misses the panel, so nothing below reacts.
    engine::Image* Dimmer(engine::GameObject& object) const;
    // A picture of the art data as it is painted, or tinted.
    engine::Image* Icon(engine::GameObject& object, const char* sprite, bool raycastTarget = false) const;
    engine::Image* Icon(engine::GameObject& object, const char* sprite, glm::vec4 tint,
                        bool raycastTarget = false) const;
    // Rounded and shaded, nine-sliced to any size, tinted by its colour.
    engine::Image* Panel(engine::GameObject& object, glm::vec4 color, bool raycastTarget = true) const;
    engine::Image* ButtonLook(engine::GameObject& object, glm::vec4 color, bool raycastTarget = true) const;
    engine::Button* Button(engine::GameObject& object, glm::vec4 color) const;
    engine::Button* Button(const std::string& name, engine::Transform& parent, const UiPlace& place,
                           glm::vec4 color) const;

    // Text.
    engine::Label* Text(engine::GameObject& object, std::string text, float fontSize) const;
    // On a child covering `parent`.
    engine::Label* TextIn(const std::string& name, engine::Transform& parent, std::string text,
                          float fontSize) const;
    engine::Label* TextAt(const std::string& name, engine::Transform& parent, const UiPlace& place,
                          std::string text, float fontSize) const;
    engine::Label* TextAt(const std::string& name, engine::Transform& parent, const UiPlace& place,
                          std::string text, float fontSize, glm::vec4 color) const;
    // A caption in the display face on a child covering the button (named after it unless `name`).
    engine::Label* Caption(engine::Button& button, std::string text, float fontSize,
                           const std::string& name = "") const;
    void AsTitle(engine::Label& label) const;
    // The amount reads with a coin before it.
    void AsMoney(engine::Label& label) const;

    engine::UITween* Tween(engine::GameObject& object, float duration) const;

private:
    engine::Scene* _scene;
    const ArtPalette* _colors;
    const UiRects* _rects;
};

}  // namespace game
