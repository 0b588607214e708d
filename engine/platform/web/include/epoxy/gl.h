// The GL renderer's loader header in the web build: WebGL 2 is OpenGL ES 3.0, whose functions emscripten
// links directly.
#pragma once

#include <GLES3/gl3.h>
