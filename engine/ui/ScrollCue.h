#pragma once
// A cue on a scroll view (a chevron at its foot) shown only while more content lies below the viewport.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class ScrollRect;

class ScrollCue final : public Component {
public:
    void SetScrollRect(ScrollRect* scroll) { _scroll = scroll; }
    // True when the content reaches below the viewport's bottom edge.
    bool MoreBelow() const;

protected:
    void OnLateUpdate() override;

private:
    Ref<ScrollRect> _scroll;
};

}  // namespace engine
