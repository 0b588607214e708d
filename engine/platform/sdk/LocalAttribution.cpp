#include "engine/platform/sdk/LocalAttribution.h"

#include "engine/core/Log.h"

namespace engine {

bool LocalAttribution::IsWellFormedKey(std::string_view apiKey) {
    if (apiKey.size() != 32) {
        return false;
    }
    for (char c : apiKey) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

void LocalAttribution::Connect(std::string_view apiKey) {
    // The key is never written anywhere: only whether the build carries a usable one.
    if (!IsWellFormedKey(apiKey)) {
        if (!_warned) {
            _warned = true;
            Log::Warning("Attribution: this build has no well-formed API key; not connected");
        }
        return;
    }
    ++_connectCount;
    Log::Debug("Attribution: connected");
}

}  // namespace engine
