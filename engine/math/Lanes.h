#pragma once
// Four-lane forms of the glm products a world pose is built from, with the very same results.
//
// Each lane does the same multiplications and additions in the same order as glm's scalar code,
// and IEEE arithmetic rounds a lane exactly as it rounds a scalar, so the results match glm's bit
// for bit (signed zeros included); they only take fewer instructions. A vec3 rides in the first
// three lanes with 0 in the fourth. glm's quaternions are stored x, y, z, w, and so are the lanes.

#include <cstring>

#include "engine/math/Math.h"

namespace engine::lanes {

using F4 = float __attribute__((vector_size(16)));

inline F4 Load(const glm::vec3& v) {
    return F4{v.x, v.y, v.z, 0.0f};
}
inline F4 Load(const glm::quat& q) {
    F4 lanes;
    std::memcpy(&lanes, &q, sizeof(q));
    return lanes;
}
inline glm::vec3 ToVec3(F4 lanes) {
    glm::vec3 v;
    std::memcpy(static_cast<void*>(&v), &lanes, sizeof(v));
    return v;
}
inline glm::quat ToQuat(F4 lanes) {
    glm::quat q;
    std::memcpy(static_cast<void*>(&q), &lanes, sizeof(q));
    return q;
}

template <int Lane>
inline F4 Splat(F4 v) {
    return __builtin_shufflevector(v, v, Lane, Lane, Lane, Lane);
}

// glm::cross: (a.y b.z - b.y a.z, a.z b.x - b.z a.x, a.x b.y - b.x a.y).
inline F4 Cross(F4 a, F4 b) {
    const F4 aYzx = __builtin_shufflevector(a, a, 1, 2, 0, 3);
    const F4 aZxy = __builtin_shufflevector(a, a, 2, 0, 1, 3);
    const F4 bYzx = __builtin_shufflevector(b, b, 1, 2, 0, 3);
    const F4 bZxy = __builtin_shufflevector(b, b, 2, 0, 1, 3);
    return aYzx * bZxy - bYzx * aZxy;
}

// glm's quat * vec3: v + ((uv * w) + uuv) * 2 with uv = q.xyz x v and uuv = q.xyz x uv.
inline F4 Rotate(F4 q, F4 v) {
    const F4 axis = __builtin_shufflevector(q, F4{0.0f, 0.0f, 0.0f, 0.0f}, 0, 1, 2, 4);
    const F4 uv = Cross(axis, v);
    const F4 uuv = Cross(axis, uv);
    return v + ((uv * Splat<3>(q)) + uuv) * 2.0f;
}

// glm's quat * quat, each component summed left to right as glm writes it:
//   x = pw qx + px qw + py qz - pz qy      y = pw qy + py qw + pz qx - px qz
//   z = pw qz + pz qw + px qy - py qx      w = pw qw - px qx - py qy - pz qz
// Subtracting is adding the negated product, so the w lane's first two terms flip their sign.
inline F4 Multiply(F4 p, F4 q) {
    const F4 flipW = {0.0f, 0.0f, 0.0f, -0.0f};
    using U4 = unsigned __attribute__((vector_size(16)));
    const auto flip = [&flipW](F4 v) {
        U4 bits;
        std::memcpy(&bits, &v, sizeof(v));
        U4 sign;
        std::memcpy(&sign, &flipW, sizeof(sign));
        bits ^= sign;
        F4 flipped;
        std::memcpy(&flipped, &bits, sizeof(bits));
        return flipped;
    };
    const F4 first = Splat<3>(p) * q;
    const F4 second = __builtin_shufflevector(p, p, 0, 1, 2, 0) * __builtin_shufflevector(q, q, 3, 3, 3, 0);
    const F4 third = __builtin_shufflevector(p, p, 1, 2, 0, 1) * __builtin_shufflevector(q, q, 2, 0, 1, 1);
    const F4 fourth = __builtin_shufflevector(p, p, 2, 0, 1, 2) * __builtin_shufflevector(q, q, 1, 2, 0, 2);
    return ((first + flip(second)) + flip(third)) - fourth;
}

}  // namespace engine::lanes
