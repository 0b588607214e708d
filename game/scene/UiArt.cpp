/*
 * Paints the UI pictures as stacks of simple shapes and registers each under its UiArt name.
 * Register passes a size, a nine-slice border and a list of layers to Add, which stores them as a
 * sprite's recipe. Areas are left, bottom, right, top as fractions of the picture with y pointing
 * up, and a later layer covers the earlier ones, so the order inside a list matters. Parts left
 * white or grey take the tint of the image that shows them, while coloured parts carry their own
 * colour.
 */
#include "game/scene/UiArt.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"

namespace game {

namespace {

using Shape = engine::SpriteLayer::Shape;

// The optional arguments run corner, line, rotation, so a turned shape without corners passes two
// zeros first. A line width of 0 fills the shape and a positive one draws just its outline.
// Rotation is in degrees, and a negative one turns clockwise.
engine::SpriteLayer Layer(Shape shape, glm::vec4 area, glm::vec4 color, float corner = 0.0f,
                          float line = 0.0f, float rotation = 0.0f) {
    engine::SpriteLayer layer;
    layer.shape = shape;
    layer.area = area;
    layer.color = color;
    layer.cornerRadius = corner;
    layer.lineWidth = line;
    layer.rotation = rotation;
    return layer;
}

// The same area grown on every side, for the dark rim painted under a part.
glm::vec4 Grown(glm::vec4 area, float by) {
    // The minimum corner moves down and left and the maximum up and right: {0.12, 0.2, 0.56, 0.86}
    // grown by 0.03 becomes {0.09, 0.17, 0.59, 0.89}, so width and height each gain 0.06.
    return {area.x - by, area.y - by, area.z + by, area.w + by};
}

// A name that is already registered keeps its sprite, and the new recipe is dropped. The layers
// are copied into the sprite because the braced list lives only as long as the call.
void Add(engine::RenderAssets& assets, const char* name, glm::vec2 size, glm::vec4 border,
         std::initializer_list<engine::SpriteLayer> layers) {
    if (assets.FindSprite(name) != nullptr) {
        return;
    }
    engine::Sprite sprite;
    sprite.name = name;
    sprite.size = size;
    sprite.border = border;
    sprite.recipe.assign(layers.begin(), layers.end());
    assets.RegisterSprite(std::move(sprite));
}

constexpr glm::vec4 White{1.0f};
// Holds the same values as UiStyle::Ink but is a separate constant, so a change to one doesn't
// reach the other.
constexpr glm::vec4 Ink{0.1f, 0.12f, 0.16f, 1.0f};
constexpr glm::vec4 Full{0.0f, 0.0f, 1.0f, 1.0f};

}  // namespace

// Calling it again changes nothing, since Add skips names it finds. The Add calls don't depend on
// each other, so their order is free; just the layers within one call are ordered.
void UiArt::Register(engine::RenderAssets& assets) {
    // A face a little below white with a gloss on its upper half and a darker lip under it: tinted by
    // the image's colour, the top reads lit and the bottom in shade.
    Add(assets, Button, {128.0f, 128.0f}, glm::vec4(44.0f),
        {Layer(Shape::RoundedRect, {0.0f, 0.0f, 1.0f, 0.95f}, {0.5f, 0.5f, 0.5f, 1.0f}, 0.3f),
         Layer(Shape::RoundedRect, {0.0f, 0.08f, 1.0f, 1.0f}, {0.84f, 0.84f, 0.84f, 1.0f}, 0.3f),
         Layer(Shape::RoundedRect, {0.07f, 0.55f, 0.93f, 0.93f}, {1.0f, 1.0f, 1.0f, 0.6f}, 0.45f),
         Layer(Shape::RoundedRect, {0.0f, 0.08f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.25f}, 0.3f, 0.025f)});
    // Built like Button but without the outline, and with the orange in the layers themselves, so
    // a white tint shows it as painted.
    Add(assets, Tab, {128.0f, 128.0f}, glm::vec4(44.0f),
        {Layer(Shape::RoundedRect, {0.0f, 0.0f, 1.0f, 0.95f}, {0.6f, 0.36f, 0.05f, 1.0f}, 0.3f),
         Layer(Shape::RoundedRect, {0.0f, 0.08f, 1.0f, 1.0f}, {0.93f, 0.58f, 0.1f, 1.0f}, 0.3f),
         Layer(Shape::RoundedRect, {0.07f, 0.55f, 0.93f, 0.93f}, {1.0f, 0.85f, 0.5f, 0.6f}, 0.45f)});
    // The face is 0.9 grey under a white outline, so after tinting the rim stays a little brighter
    // than the middle.
    Add(assets, Panel, {128.0f, 128.0f}, glm::vec4(48.0f),
        {Layer(Shape::RoundedRect, Full, {0.9f, 0.9f, 0.9f, 1.0f}, 0.3f),
         Layer(Shape::RoundedRect, Full, White, 0.3f, 0.03f)});
    // A corner of 0.35 is about 45 of the 128 pixels, so the 48 pixel border holds it whole and
    // stretching leaves the corners round. A larger corner would need a wider border.
    Add(assets, Plate, {128.0f, 128.0f}, glm::vec4(48.0f), {Layer(Shape::RoundedRect, Full, White, 0.35f)});
    // A zero border means no nine-slicing: the icon scales as a whole. From the back: dark rim,
    // bright face shifted slightly up, inner ring, star, and a highlight at the upper left.
    Add(assets, Coin, {128.0f, 128.0f}, glm::vec4(0.0f),
        {Layer(Shape::Circle, Full, {0.78f, 0.5f, 0.08f, 1.0f}),
         Layer(Shape::Circle, {0.08f, 0.1f, 0.92f, 0.94f}, {1.0f, 0.8f, 0.18f, 1.0f}),
         Layer(Shape::Circle, {0.22f, 0.24f, 0.78f, 0.8f}, {0.85f, 0.58f, 0.1f, 1.0f}, 0.0f, 0.08f),
         Layer(Shape::Star, {0.3f, 0.3f, 0.7f, 0.74f}, {1.0f, 0.93f, 0.55f, 1.0f}),
         Layer(Shape::Circle, {0.2f, 0.6f, 0.36f, 0.78f}, {1.0f, 1.0f, 1.0f, 0.55f})});
    // A screen with a play mark: a video plays.
    Add(assets, VideoMark, {128.0f, 128.0f}, glm::vec4(0.0f),
        {Layer(Shape::RoundedRect, {0.04f, 0.14f, 0.96f, 0.86f}, White, 0.25f),
         Layer(Shape::Triangle, {0.34f, 0.28f, 0.74f, 0.72f}, {0.85f, 0.2f, 0.2f, 1.0f}, 0.0f, 0.0f,
               -90.0f)});
    // Four bars through the centre, 45 degrees apart, give eight teeth. Each bar reaches from 0.02
    // to 0.98 and the disc from 0.15 to 0.85, so 0.13 of each end sticks out. The dark hub is
    // painted last.
    Add(assets, Gear, {128.0f, 128.0f}, glm::vec4(0.0f),
        {Layer(Shape::Rect, {0.4f, 0.02f, 0.6f, 0.98f}, White),
         Layer(Shape::Rect, {0.4f, 0.02f, 0.6f, 0.98f}, White, 0.0f, 0.0f, 45.0f),
         Layer(Shape::Rect, {0.4f, 0.02f, 0.6f, 0.98f}, White, 0.0f, 0.0f, 90.0f),
         Layer(Shape::Rect, {0.4f, 0.02f, 0.6f, 0.98f}, White, 0.0f, 0.0f, 135.0f),
         Layer(Shape::Circle, {0.15f, 0.15f, 0.85f, 0.85f}, White),
         Layer(Shape::Circle, {0.36f, 0.36f, 0.64f, 0.64f}, {0.25f, 0.3f, 0.38f, 1.0f})});
    // Three cards fanned out, a star on the front one.
    const glm::vec4 back{0.12f, 0.2f, 0.56f, 0.86f};
    const glm::vec4 middle{0.44f, 0.2f, 0.88f, 0.86f};
    // The front card is lower than the other two and lies between them, overlapping both.
    const glm::vec4 front{0.27f, 0.08f, 0.73f, 0.8f};
    // Each card's rim is painted just before its face, so the rim also shows against the card
    // behind it. Painting all rims first would let the faces run together.
    Add(assets, CollectionIcon, {128.0f, 128.0f}, glm::vec4(0.0f),
        {Layer(Shape::RoundedRect, Grown(back, 0.03f), Ink, 0.15f, 0.0f, 16.0f),
         Layer(Shape::RoundedRect, back, {0.75f, 0.8f, 0.9f, 1.0f}, 0.12f, 0.0f, 16.0f),
         Layer(Shape::RoundedRect, Grown(middle, 0.03f), Ink, 0.15f, 0.0f, -16.0f),
         Layer(Shape::RoundedRect, middle, {0.75f, 0.8f, 0.9f, 1.0f}, 0.12f, 0.0f, -16.0f),
         Layer(Shape::RoundedRect, Grown(front, 0.03f), Ink, 0.15f),
         Layer(Shape::RoundedRect, front, White, 0.12f),
         Layer(Shape::Star, {0.33f, 0.26f, 0.67f, 0.62f}, {1.0f, 0.75f, 0.15f, 1.0f})});
    // A quadcopter from above.
    Add(assets, DroneIcon, {128.0f, 128.0f}, glm::vec4(0.0f),
        {Layer(Shape::Rect, {0.12f, 0.45f, 0.88f, 0.55f}, White, 0.0f, 0.0f, 45.0f),
         Layer(Shape::Rect, {0.12f, 0.45f, 0.88f, 0.55f}, White, 0.0f, 0.0f, -45.0f),
         Layer(Shape::Circle, {0.02f, 0.02f, 0.34f, 0.34f}, White, 0.0f, 0.14f),
         Layer(Shape::Circle, {0.66f, 0.02f, 0.98f, 0.34f}, White, 0.0f, 0.14f),
         Layer(Shape::Circle, {0.02f, 0.66f, 0.34f, 0.98f}, White, 0.0f, 0.14f),
         Layer(Shape::Circle, {0.66f, 0.66f, 0.98f, 0.98f}, White, 0.0f, 0.14f),
         Layer(Shape::RoundedRect, {0.33f, 0.33f, 0.67f, 0.67f}, White, 0.3f),
         Layer(Shape::Circle, {0.43f, 0.43f, 0.57f, 0.57f}, {0.9f, 0.25f, 0.2f, 1.0f})});
    // A hand pointing up, its tip at the top middle, drawn over a dark rim.
    const glm::vec4 finger{0.4f, 0.42f, 0.6f, 0.97f};
    const glm::vec4 palm{0.3f, 0.05f, 0.84f, 0.56f};
    const glm::vec4 knuckles{0.58f, 0.36f, 0.84f, 0.6f};
    const glm::vec4 thumb{0.12f, 0.26f, 0.42f, 0.42f};
    const glm::vec4 skin{1.0f, 0.92f, 0.8f, 1.0f};
    // All four rims come first and the skin parts after them, so the skin covers the rims where
    // the parts overlap and a single outline is left around the hand. The thumb's rim needs the
    // same 35 degree turn as the thumb.
    Add(assets, Hand, {128.0f, 128.0f}, glm::vec4(0.0f),
        {Layer(Shape::RoundedRect, Grown(finger, 0.035f), Ink, 0.5f),
         Layer(Shape::RoundedRect, Grown(palm, 0.035f), Ink, 0.3f),
         Layer(Shape::RoundedRect, Grown(knuckles, 0.035f), Ink, 0.45f),
         Layer(Shape::RoundedRect, Grown(thumb, 0.035f), Ink, 0.5f, 0.0f, 35.0f),
         Layer(Shape::RoundedRect, finger, skin, 0.5f), Layer(Shape::RoundedRect, palm, skin, 0.3f),
         Layer(Shape::RoundedRect, knuckles, skin, 0.45f),
         Layer(Shape::RoundedRect, thumb, skin, 0.5f, 0.0f, 35.0f)});
    // A chevron pointing down on a soft dark disc: more below.
    Add(assets, ScrollCue, {128.0f, 128.0f}, glm::vec4(0.0f),
        {Layer(Shape::Circle, Full, {0.0f, 0.0f, 0.0f, 0.45f}),
         Layer(Shape::RoundedRect, {0.14f, 0.44f, 0.62f, 0.58f}, White, 0.5f, 0.0f, -40.0f),
         Layer(Shape::RoundedRect, {0.38f, 0.44f, 0.86f, 0.58f}, White, 0.5f, 0.0f, 40.0f)});
    // The shackle is an outline whose lower part, from 0.4 to 0.6, disappears behind the body,
    // which leaves an arch on top. The keyhole is a disc and a bar that overlap between 0.3 and
    // 0.34.
    Add(assets, Lock, {128.0f, 128.0f}, glm::vec4(0.0f),
        {Layer(Shape::RoundedRect, {0.28f, 0.4f, 0.72f, 0.94f}, White, 0.5f, 0.16f),
         Layer(Shape::RoundedRect, {0.16f, 0.06f, 0.84f, 0.6f}, White, 0.15f),
         Layer(Shape::Circle, {0.43f, 0.3f, 0.57f, 0.44f}, Ink),
         Layer(Shape::Rect, {0.47f, 0.16f, 0.53f, 0.34f}, Ink)});
    Add(assets, Dot, {64.0f, 64.0f}, glm::vec4(0.0f), {Layer(Shape::Circle, Full, White)});
    // 36 degrees is half the 72 between the tips of a five-pointed star, so the turned copy's tips
    // fall into the gaps of the first.
    Add(assets, Burst, {256.0f, 256.0f}, glm::vec4(0.0f),
        {Layer(Shape::Star, Full, {1.0f, 1.0f, 1.0f, 0.6f}),
         Layer(Shape::Star, Full, {1.0f, 1.0f, 1.0f, 0.6f}, 0.0f, 0.0f, 36.0f),
         Layer(Shape::Circle, {0.3f, 0.3f, 0.7f, 0.7f}, White)});
    // The result panel in its own colours (drawn untinted): a band along its top behind the title,
    // gold for a win and a dull red for a loss.
    const glm::vec4 face{0.16f, 0.2f, 0.28f, 1.0f};
    // Both pairs must have the same type, here a name and a vec4, or the braced list can't be
    // looped over.
    for (const auto& [name, band] : {std::pair{WinBack, glm::vec4(0.86f, 0.6f, 0.14f, 1.0f)},
                                     std::pair{LooseBack, glm::vec4(0.56f, 0.24f, 0.24f, 1.0f)}}) {
        // The top border keeps the band 256 pixels tall however tall the panel is.
        Add(assets, name, {128.0f, 512.0f}, {48.0f, 48.0f, 48.0f, 270.0f},
            {Layer(Shape::RoundedRect, Full, face, 0.3f),
             Layer(Shape::RoundedRect, {0.0f, 0.5f, 1.0f, 1.0f}, band, 0.3f),
             Layer(Shape::Rect, {0.0f, 0.5f, 1.0f, 0.55f}, band),
             Layer(Shape::RoundedRect, Full, band, 0.3f, 0.035f)});
    }
    // The grey disc sits 0.04 lower than the face, so a thin crescent of it shows below as a
    // shaded lip.
    Add(assets, DroneButton, {128.0f, 128.0f}, glm::vec4(0.0f),
        {Layer(Shape::Circle, {0.0f, 0.0f, 1.0f, 0.96f}, {0.5f, 0.5f, 0.5f, 1.0f}),
         Layer(Shape::Circle, {0.0f, 0.04f, 1.0f, 1.0f}, {0.85f, 0.85f, 0.85f, 1.0f}),
         Layer(Shape::Circle, {0.0f, 0.04f, 1.0f, 1.0f}, White, 0.0f, 0.05f)});
    // A filled disc, slightly smaller than the button's face, so at the same size the face's edge
    // stays visible around it.
    Add(assets, DroneBar, {128.0f, 128.0f}, glm::vec4(0.0f),
        {Layer(Shape::Circle, {0.06f, 0.1f, 0.94f, 0.98f}, White)});
    // Three shrinking discs, each more opaque than the last, add up to a glow that is strongest in
    // the middle and fades in steps.
    Add(assets, DroneGlow, {128.0f, 128.0f}, glm::vec4(0.0f),
        {Layer(Shape::Circle, Full, {1.0f, 1.0f, 1.0f, 0.35f}),
         Layer(Shape::Circle, {0.06f, 0.06f, 0.94f, 0.94f}, {1.0f, 1.0f, 1.0f, 0.5f}),
         Layer(Shape::Circle, {0.12f, 0.12f, 0.88f, 0.88f}, {1.0f, 1.0f, 1.0f, 0.8f})});
}

}  // namespace game
