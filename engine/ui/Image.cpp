#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    _fillAmount = amount >= 0.0f ? Clamp01(amount) : 0.0f;
}

void Image::SetNativeSize() {
    if (_spriteSize.x <= 0.0f || _spriteSize.y <= 0.0f) {
        return;  // size unknown: keep the rect as laid out
    }
    GetRectTransform().SetSize(_spriteSize);
}

}  // namespace engine
