#pragma once
// MiniGameController: makes a copy of one of its mini-game templates under its own object,
// listens to the copy's three announcements and announces the copy. The screen that hosts a
// mini game calls CreateMiniGame and DestroyMiniGame; the controller's own listeners do nothing
// (the concrete game and its screen act on the announcements themselves).
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/events/event.h"
#include "retention/mini_game.h"

namespace Retention {

// A template is a factory: it builds a fresh mini game under `parent` and returns it.
using MiniGameTemplate = std::function<MiniGame&(engine::Transform& parent)>;

class MiniGameController : public engine::Component {
public:
    engine::Event<MiniGame&> OnMiniGameCreated;
    // Declared for screens that want them; the controller never raises these three.
    engine::Event<MiniGame&> OnMiniGameStarted;
    engine::Event<MiniGame&> OnMiniGameCompleted;
    engine::Event<MiniGame&> OnMiniGameFailed;
    std::vector<MiniGameTemplate> miniGames;

    // An index outside the list is refused with an error in the log; nothing is made.
    void CreateMiniGame(int index);
    // Destroys the MiniGame component of the copy made last; its scene object stays.
    void DestroyMiniGame();

    void MiniGameStarted(MiniGame& miniGame);
    void MiniGameCompleted(MiniGame& miniGame);
    void MiniGameFailed(MiniGame& miniGame);

    // The copy made last; null once its component is destroyed.
    MiniGame* ActiveMiniGame() const { return _activeMiniGame.Get(); }

private:
    engine::Ref<MiniGame> _activeMiniGame;
};

}  // namespace Retention
