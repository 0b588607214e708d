// Mesa's drivers and the X client libraries keep allocations for the life of the process, and the
// leak checker would report them at exit on every GL test. The libraries are pinned once a window is
// open so their frames can still be named when the report is made after SDL has unloaded them.

#include "tests/support/DesktopLeakSuppressions.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\n"
           "leak:libGLX\n"
           "leak:libGL.so\n"
           "leak:libGLdispatch\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libdbus\n"
           "leak:libEGL\n"
           "leak:libSDL2\n";
}

namespace test_desktop {

void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

}  // namespace test_desktop
