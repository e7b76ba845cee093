#pragma once
// LeaderboardPanel: the simulated leaderboard. A column of rows of invented players scrolls down
// past the player's row while the player's rank counts down by one per step; once the top of the
// board shows rank 1 the player's row moves up instead. The row that leaves at the bottom comes
// back at the top with a new identity, a lower rank and a score from a list prepared for the
// climb. A climb that ends on rank 1 raises OnReachFirstPlace (the league-up panel's hiding then
// closes the board); any other ends with the continue control, which closes the board and runs
// the climb's end action. The main menu's button opens the board to look at it.
//
// Only one climb runs at a time: a new climb stops the one running, so the zero-place build
// pass of the first show can never finish a climb started right after it.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/events/event.h"
#include "engine/routine/routine.h"
#include "engine/ui/button.h"
#include "retention/leaderboard_climb.h"
#include "retention/leaderboard_data.h"
#include "retention/player_rank.h"
#include "ui/leaderboard/leaderboard_item.h"
#include "ui/widgets/ui_panel.h"

namespace UI {

class LeagueUpPanel;

// One slot of the board: the index its row had when the table was made, and its local position
// inside the content.
struct LeaderboardItemData {
    int index = 0;
    glm::vec3 position{0.0f};
};

class LeaderboardPanel : public UIPanel {
public:
    engine::Event<> OnReachFirstPlace;
    // The rank model, read again when the board is first shown.
    engine::Ref<Retention::PlayerRank> playerRank;
    engine::Ref<LeagueUpPanel> leagueUpPanel;
    const Retention::LeaderboardData* data = nullptr;
    // Parent of the pool rows; the slots are local to it.
    engine::Ref<engine::Transform> content;
    engine::Ref<LeaderboardItem> player;
    // Slot order, index 0 at the top.
    std::vector<engine::Ref<LeaderboardItem>> leaderboardItems;
    std::vector<LeaderboardItemData> leaderboardItemData;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Button> showButton;
    // Holds the continue control; shown once a climb has been checked (or at once for viewing).
    engine::Ref<engine::GameObject> closeButton;
    // The profile's screen and its button; a board without them has no profile button.
    engine::Ref<engine::Button> customizationButton;
    engine::Ref<engine::GameObject> customizationPanel;
    int playerIndex = 1;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Sets the board up for a climb and starts it; returns the prepared scores.
    std::vector<int> StartLeaderboard(const Retention::PlayerRankData& climb,
                                      std::function<void()> onFinishCallback);
    // Builds the board at a rank without climbing.
    void CreateLeaderboard(int playerRank, int playerScore);
    void FinishLeaderboard();

    bool IsFinished() const { return _isFinished; }
    bool IsInit() const { return _isInit; }
    bool IsClimbing() const;
    int defaultPlayerIndex() const { return _defaultPlayerIndex; }
    // The rows' ranks in slot order, and the climbs whose finish check has run.
    std::vector<int> ShownRanks() const;
    int finishChecks() const { return _finishChecks; }

protected:
    void OnShowPanel() override;

private:
    void PreparePlaceholders();
    void View();
    void OnContinue();
    void OnCustomization();
    void MoveDownItems(const std::vector<int>& pointList, int i, float d);
    glm::vec3 Slot(int s) const;
    glm::vec3 SlotWorld(int s) const;
    void FinishCheck();
    engine::Routine Climb(int count, std::vector<int> pointList, float interval, float moveDuration,
                          float delay, std::function<void()> onEnd);

    std::function<void()> OnComplete;
    int _defaultPlayerIndex = 1;
    bool _isFinished = false;
    bool _isInit = false;
    bool _placeholders = false;
    int _finishChecks = 0;
    engine::RoutineHandle _climb;
};

}  // namespace UI
