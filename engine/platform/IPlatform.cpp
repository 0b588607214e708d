#include "engine/platform/IPlatform.h"

#include <cstdlib>

namespace engine {

std::vector<std::string> IPlatform::EnvironmentLocales() {
    std::vector<std::string> locales;
    // The order the C library gives them for messages: the first one set wins.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            locales.emplace_back(value);
        }
    }
    return locales;
}

}  // namespace engine
