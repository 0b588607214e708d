#pragma once
// Attribution for tests: remembers each connect and the key it came with.

#include <string>
#include <string_view>

#include "engine/platform/sdk/IAttribution.h"

namespace engine {

class FakeAttribution final : public IAttribution {
public:
    void Connect(std::string_view apiKey) override {
        ++connectCount;
        lastKey = std::string(apiKey);
    }

    int connectCount = 0;
    std::string lastKey;
};

}  // namespace engine
