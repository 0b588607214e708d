/*
 * Gives images and labels their shared look by setting sprite, tint, font or outline on a control
 * the caller already owns; nothing is created or kept here.
 */
#include "game/scene/UiStyle.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/scene/UiArt.h"

namespace game {

void UiStyle::AsButton(engine::Image& image, glm::vec4 color) {
    image.SetSprite(UiArt::Button);
    image.SetImageType(engine::Image::Type::Sliced);
    image.SetColor(color);
}

void UiStyle::AsPanel(engine::Image& image, glm::vec4 color) {
    image.SetSprite(UiArt::Panel);
    image.SetImageType(engine::Image::Type::Sliced);
    image.SetColor(color);
}

void UiStyle::AsTitle(engine::Label& label) {
    label.SetFont(TitleFont);
    label.SetOutline(OutlineColor, OutlineWidth);
}

// Leaves the font alone, unlike AsTitle, so an amount keeps the label's own face.
void UiStyle::AsMoney(engine::Label& label) {
    label.SetIcon(UiArt::Coin);
    label.SetOutline(OutlineColor, OutlineWidth);
}

}  // namespace game
