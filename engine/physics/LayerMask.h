#pragma once
// Which object layers (GameObject::Layer, 0 to 31) a ray cast sees: one bit per layer.

#include <cstdint>

namespace engine {

using LayerMask = std::uint32_t;

inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

// The mask of one layer; none for a layer outside 0 to 31.
constexpr LayerMask LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask{1u} << layer : LayerMask{0u};
}

// A layer outside 0 to 31 is seen only by the all-layers mask.
constexpr bool LayerInMask(int layer, LayerMask mask) {
    return mask == kAllLayers || (LayerBit(layer) & mask) != 0u;
}

}  // namespace engine
