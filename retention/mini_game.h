#pragma once
// MiniGame: the base of a small interlude between levels. It announces that it started, that the
// player completed it or that the player failed it; a concrete mini game derives from it and
// raises the three when they happen. MiniGameController makes the copies and listens to them.
#include "engine/core/component.h"
#include "engine/events/event.h"

namespace Retention {

class MiniGame : public engine::Component {
public:
    // What a mini game asks of the scene's lighting while it runs; none of ours asks anything.
    struct LightSettings {};

    engine::Event<MiniGame&> OnMiniGameStarted;
    engine::Event<MiniGame&> OnMiniGameCompleted;
    engine::Event<MiniGame&> OnMiniGameFailed;
};

}  // namespace Retention
