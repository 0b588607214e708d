#pragma once
// Attribution on a machine without the service: checks the build's key and notes the connect.

#include <string_view>

#include "engine/platform/sdk/IAttribution.h"

namespace engine {

class LocalAttribution final : public IAttribution {
public:
    // The service's keys are 32 upper-case letters and digits.
    static bool IsWellFormedKey(std::string_view apiKey);

    void Connect(std::string_view apiKey) override;
    int ConnectCount() const { return _connectCount; }

private:
    int _connectCount = 0;
    bool _warned = false;
};

}  // namespace engine
