#pragma once
// A plain named line for lists of the collection; kept for scenes that lay one out.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Label;
}

namespace game {

class CollectionItem : public engine::Component {
public:
    void SetName(engine::Label* label) { _name = label; }
    void Refresh(const std::string& name);

private:
    engine::Ref<engine::Label> _name;
};

}  // namespace game
