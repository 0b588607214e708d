/*
 * Keeps the engine's list of enabled instances current: enabling adds this one, disabling removes
 * it.
 */
#include "engine/render/InFrontOfCanvas.h"

#include "engine/core/EnabledList.h"

namespace engine {

void InFrontOfCanvas::OnEnable() {
    EnabledList<InFrontOfCanvas>::Of(GetEngine()).Add(this);
}

void InFrontOfCanvas::OnDisable() {
    EnabledList<InFrontOfCanvas>::Of(GetEngine()).Remove(this);
}

}  // namespace engine
