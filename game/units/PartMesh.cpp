/*
 * Turns a model part's shape into a request to the render assets: a box passes its size, a
 * cylinder its radius and height, a sphere its radius alone.
 */
#include "game/units/PartMesh.h"

#include "engine/render/RenderAssets.h"
#include "game/content/ModelPart.h"

namespace game {

std::shared_ptr<const engine::Mesh> PartMesh(const ModelPart& part, engine::RenderAssets& assets) {
    switch (part.shape) {
        case ModelPart::Shape::Box:
            return assets.BoxMesh(part.size);
        case ModelPart::Shape::Cylinder:
            return assets.CylinderMesh(part.radius, part.height);
        case ModelPart::Shape::Sphere:
            return assets.SphereMesh(part.radius);
    }
    return nullptr;
}

}  // namespace game
