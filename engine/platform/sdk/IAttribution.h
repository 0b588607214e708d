#pragma once
// The attribution SDK: an instance per API key, connected when the app comes to the front.

#include <string_view>

namespace engine {

class IAttribution {
public:
    virtual ~IAttribution() = default;
    // Gets the instance for the key and connects it. Implementations never log or show the key.
    virtual void Connect(std::string_view apiKey) = 0;
};

}  // namespace engine
