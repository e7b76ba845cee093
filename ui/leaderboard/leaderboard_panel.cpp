/*
 * Drives the board from its first build to its closing. The first show fills the rows, loads the
 * rank and runs StartLeaderboard with no places to gain; a real climb uses the same function,
 * which sets ranks and scores and hands the steps to the Climb coroutine. The code relies on
 * leaderboardItems staying in slot order and on playerIndex naming the slot of the player's row,
 * so both change along with the moves on screen. FinishCheck then raises OnReachFirstPlace or
 * unlocks the continue control, and FinishLeaderboard runs the stored end action and hides the
 * panel.
 */
#include "ui/leaderboard/leaderboard_panel.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"
#include "retention/player_rank_store.h"
#include "services/extension_method.h"
#include "ui/leaderboard/league_up_panel.h"

namespace UI {

using Retention::LeaderboardClimb;

void LeaderboardPanel::Awake() {
    if (engine::Button* button = continueButton.Get()) {
        button->onClick.Subscribe(this, &LeaderboardPanel::OnContinue);
        ExtensionMethod::PlayButtonClickSound(*button);
    }
    // Saved before a climb can change playerIndex, which shrinks near the top of the board;
    // PlayerSlot is given this starting value for each new climb.
    _defaultPlayerIndex = playerIndex;
    if (engine::Button* button = showButton.Get()) {
        button->onClick.Subscribe(this, &LeaderboardPanel::View);
        ExtensionMethod::PlayButtonClickSound(*button);
    }
    if (engine::Button* button = customizationButton.Get())
        button->onClick.Subscribe(this, &LeaderboardPanel::OnCustomization);
}

void LeaderboardPanel::Start() {
    if (LeaderboardItem* row = player.Get()) row->transform().SetPosition(SlotWorld(playerIndex));
    if (LeagueUpPanel* leagueUp = leagueUpPanel.Get())
        leagueUp->OnPanelHidden.Subscribe(this, &LeaderboardPanel::FinishLeaderboard);
    gameObject().SetActive(false);
}

void LeaderboardPanel::OnDestroy() {
    if (engine::Button* button = continueButton.Get())
        button->onClick.Unsubscribe(this, &LeaderboardPanel::OnContinue);
    if (engine::Button* button = showButton.Get())
        button->onClick.Unsubscribe(this, &LeaderboardPanel::View);
    if (engine::Button* button = customizationButton.Get())
        button->onClick.Unsubscribe(this, &LeaderboardPanel::OnCustomization);
    if (LeagueUpPanel* leagueUp = leagueUpPanel.Get())
        leagueUp->OnPanelHidden.Unsubscribe(this, &LeaderboardPanel::FinishLeaderboard);
}

// The rows' first identities and placeholder scores: the bottom row 125, each row above 7 to 14
// more. Drawn at the first show, so a run that never opens the board draws nothing from the
// game's random source.
void LeaderboardPanel::PreparePlaceholders() {
    if (_placeholders) return;
    _placeholders = true;
    const int n = static_cast<int>(leaderboardItems.size());
    int p = LeaderboardClimb::kPlaceholderBottomScore;
    // Runs from the bottom up because p grows with each row: with draws of 9 and 12 the lowest
    // three rows get 125, 134 and 146.
    for (int i = n - 1; i >= 0; --i) {
        LeaderboardItem* row = leaderboardItems[static_cast<size_t>(i)].Get();
        if (!row) continue;
        row->PlaceAt(Slot(i));
        row->SetRandomItem(LeaderboardClimb::kIncrease, LeaderboardClimb::kPlaceholderRank + i);
        // Replaces the random score SetRandomItem has just given, so the scores rise row by row
        // towards the top.
        row->SetScore(p);
        p += engine::Random::Range(LeaderboardClimb::kIncrease.x, LeaderboardClimb::kIncrease.y);
    }
    // Empty refs count as 0 and sink below the scored rows. Sorting can change a row's index, so
    // the rows are placed again afterwards.
    std::stable_sort(
        leaderboardItems.begin(), leaderboardItems.end(),
        [](const engine::Ref<LeaderboardItem>& a, const engine::Ref<LeaderboardItem>& b) {
            const int sa = a ? a->score : 0;
            const int sb = b ? b->score : 0;
            return sa > sb;
        });
    for (int i = 0; i < n; ++i) {
        if (LeaderboardItem* row = leaderboardItems[static_cast<size_t>(i)].Get())
            row->PlaceAt(Slot(i));
    }
}

void LeaderboardPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    if (engine::GameObject* close = closeButton.Get()) close->SetActive(false);
    // Later shows keep the board as the last climb left it; only the first one builds it.
    if (_isInit) return;
    PreparePlaceholders();
    if (Retention::PlayerRank* ranks = playerRank.Get()) ranks->Load();
    const int startRank = data ? data->playerStartRank : 1;
    const int rank = Retention::PlayerRankStore::Rank(startRank);
    const int score = Retention::PlayerRankStore::Score();
    _isInit = true;
    CreateLeaderboard(rank, score);
}

// The order matters: OnShowPanel hides the close control and the first build clears _isFinished,
// so both are set after ShowPanel to let the player leave at once.
void LeaderboardPanel::View() {
    ShowPanel();
    if (engine::GameObject* close = closeButton.Get()) close->SetActive(true);
    _isFinished = true;
}

void LeaderboardPanel::OnContinue() {
    if (_isFinished) FinishLeaderboard();
}

void LeaderboardPanel::OnCustomization() {
    if (engine::GameObject* panel = customizationPanel.Get()) panel->SetActive(true);
}

// Equal start and end ranks make a climb of zero steps. For a score of 300 the board is prepared
// from 280 to 300; afterwards the row below the player is set to 299 and the player's row to 300.
void LeaderboardPanel::CreateLeaderboard(int playerRank, int playerScore) {
    StartLeaderboard({playerRank, playerRank, playerScore - 20, 20}, nullptr);
    const size_t below = static_cast<size_t>(playerIndex) + 1;
    if (below < leaderboardItems.size()) {
        if (LeaderboardItem* row = leaderboardItems[below].Get()) row->SetScore(playerScore - 1);
    }
    if (LeaderboardItem* row = player.Get()) row->SetScore(playerScore);
}

std::vector<int> LeaderboardPanel::StartLeaderboard(const Retention::PlayerRankData& climb,
                                                    std::function<void()> onFinishCallback) {
    // One climb at a time: whatever ran before (the build pass of the first show) stops here.
    engine::StopRoutine(_climb);
    _climb = {};
    _isFinished = false;
    LeaderboardItem* row = player.Get();
    const int n = static_cast<int>(leaderboardItems.size());
    // Too few rows to scroll: the end action still runs, at once, so a caller waiting for it is
    // not left hanging, and the score list is empty.
    if (!row || n < 3) {
        if (onFinishCallback) onFinishCallback();
        return {};
    }
    row->SetRank(climb.startRank);
    playerIndex =
        LeaderboardClimb::PlayerSlot(climb.startRank, playerIndex, _defaultPlayerIndex, n);
    // PlaceAt wants a position local to the row's own parent, while slots are local to content, so
    // the slot is converted through world space.
    row->PlaceAt(row->transform().parent()
                     ? row->transform().parent()->InverseTransformPoint(SlotWorld(playerIndex))
                     : SlotWorld(playerIndex));
    // Must come before the timed SetScore below, which counts from the score the row shows.
    row->SetScore(climb.startPoint);
    const int end = climb.startPoint + climb.scoreIncrease;
    if (climb.startRank != climb.endRank) {
        row->HighlightItem();
        row->SetScore(end, LeaderboardClimb::kCountUpDuration);
    }
    const int a = engine::Random::Range(LeaderboardClimb::kMinMargin, LeaderboardClimb::kMaxMargin);
    const int b = engine::Random::Range(LeaderboardClimb::kMinMargin, LeaderboardClimb::kMaxMargin);
    const int c = climb.startRank - climb.endRank;
    // One score for each row but the bottom one, plus one for each place gained. With 7 rows and a
    // climb from 50 to 45, c is 5 and the list needs 11 entries.
    const int count = c + n - 1;
    const int startPoint = std::max(climb.startPoint - a, 0);
    const int endPoint = end + b;
    const glm::ivec2 jitter =
        LeaderboardClimb::JitterRange(LeaderboardClimb::PointStep(startPoint, endPoint, count));
    std::vector<int> list =
        LeaderboardClimb::PointList(startPoint, endPoint, count, playerIndex, n, climb.startPoint,
                                    end, engine::Random::Range(jitter.x, jitter.y));
    // The list is read from the bottom upwards, skipping the last slot: with 7 rows, entry 0 goes
    // to slot 5 and entry 5 to slot 0. Entries from 6 on wait for the rows that MoveDownItems
    // recycles.
    for (int i = 0; i <= n - 2; ++i) {
        if (LeaderboardItem* pool = leaderboardItems[static_cast<size_t>(n - 2 - i)].Get())
            pool->SetScore(list[static_cast<size_t>(i)]);
    }
    // Ranks run on from slot to slot: at rank 50 in slot 3, slot 0 shows 47 and slot 4 shows 51.
    // The pool row in the player's slot carries the player's own rank.
    for (int s = 0; s < n; ++s) {
        if (LeaderboardItem* pool = leaderboardItems[static_cast<size_t>(s)].Get())
            pool->SetRank(climb.startRank + s - playerIndex);
    }
    _climb = engine::StartRoutine(
        *this, Climb(c, list, LeaderboardClimb::kInterval, LeaderboardClimb::kMoveDuration,
                     LeaderboardClimb::kDelay, std::move(onFinishCallback)));
    return list;
}

// Runs one step per place gained. The list and the callback are taken by value so that they live
// in the coroutine across its waits, and the player's row is fetched again after each wait because
// it may be gone by then.
engine::Routine LeaderboardPanel::Climb(int count, std::vector<int> pointList, float interval,
                                        float moveDuration, float delay,
                                        std::function<void()> onEnd) {
    OnComplete = std::move(onEnd);
    if (count != 0) {
        if (LeaderboardItem* row = player.Get()) row->HighlightItem();
    }
    if (delay > 0.0f) co_await engine::WaitForSeconds{delay};
    const std::vector<LeaderboardClimb::Step> steps =
        LeaderboardClimb::Timings(count, interval, moveDuration);
    for (int i = 0; i < count; ++i) {
        const LeaderboardClimb::Step step = steps[static_cast<size_t>(i)];
        LeaderboardItem* row = player.Get();
        if (!row) co_return;
        // rank - playerIndex is the rank shown in the top slot. In slot 3 at rank 5 it is 2, so
        // the rows can scroll once more and bring in rank 1; at rank 4 it is 1, so the player
        // moves to slot 2 instead.
        if (row->rank - playerIndex >= 2) {
            MoveDownItems(pointList, i, step.move);
        } else {
            // The top of the board shows rank 1: the player passes the rows above instead.
            playerIndex = std::max(playerIndex - 1, 0);
            row->SetMove(engine::tween::Move(row->transform(), SlotWorld(playerIndex), step.move));
        }
        co_await engine::WaitForSeconds{step.wait};
        // Lowered after the step's wait, so that the next pass tests a rank and a slot that belong
        // together.
        if (LeaderboardItem* again = player.Get()) again->UpdateRank(-1);
    }
    if (LeaderboardItem* row = player.Get()) row->StopHighlightItem(content.Get());
    co_await engine::WaitForSeconds{LeaderboardClimb::kFinishWait};
    FinishCheck();
}

// On rank 1 the close control stays hidden and _isFinished stays false, so the continue button
// cannot end the board; it waits for the league-up panel to hide.
void LeaderboardPanel::FinishCheck() {
    ++_finishChecks;
    _climb = {};
    const LeaderboardItem* row = player.Get();
    if (row && row->rank == 1) {
        OnReachFirstPlace.Raise();
        return;
    }
    if (engine::GameObject* close = closeButton.Get()) close->SetActive(true);
    _isFinished = true;
}

// Moves each row one slot down over d seconds and sends the bottom row round to the top, then
// reorders the list to match. i is the climb's step and picks the new top row's score.
void LeaderboardPanel::MoveDownItems(const std::vector<int>& pointList, int i, float d) {
    const int n = static_cast<int>(leaderboardItems.size());
    const float spacing = data ? data->slotSpacing : 160.0f;
    for (int s = 0; s < n; ++s) {
        LeaderboardItem* row = leaderboardItems[static_cast<size_t>(s)].Get();
        if (!row) continue;
        if (s < n - 1) {
            row->MoveTo(Slot(s + 1), d);
            continue;
        }
        // The first n - 1 entries were used for the starting rows, so with 7 rows step 0 takes
        // entry 6.
        const size_t entry = static_cast<size_t>(i + n - 1);
        if (entry < pointList.size()) row->SetScore(pointList[entry]);
        // With 7 rows showing 47 to 53, the bottom row goes from 53 to 46, one above the old top.
        row->UpdateRank(-n);
        engine::Ref<LeaderboardItem> self = row;
        const glm::vec3 top = Slot(0) + glm::vec3(0.0f, spacing, 0.0f);
        engine::Sequence sequence = engine::tween::NewSequence();
        sequence.Append(engine::tween::LocalMove(
            row->transform(), row->transform().localPosition() - glm::vec3(0.0f, spacing, 0.0f),
            d * 0.5f));
        // Halfway through, the row has slid out below the board; it jumps above the top slot and
        // changes identity there, then slides in. The ref is tested because the row may be
        // destroyed before this runs.
        sequence.AppendCallback([self, top] {
            if (!self) return;
            self->transform().SetLocalPosition(top);
            self->SetRandomNameIcon();
        });
        sequence.Append(engine::tween::LocalMove(row->transform(), Slot(0), d * 0.5f));
        sequence.SetTarget(row->Id());
        // Passing true makes the next step finish this trip instead of dropping it halfway, before
        // the row has reached the top.
        row->SetMove(sequence, true);
    }
    // Brings the last row to the front, A B C D becoming D A B C, so that indices match slots
    // again. It must follow the loop, which still uses the old order.
    std::rotate(leaderboardItems.rbegin(), leaderboardItems.rbegin() + 1, leaderboardItems.rend());
}

// An index outside the table gives the content's origin instead of reading past the end.
glm::vec3 LeaderboardPanel::Slot(int s) const {
    if (s >= 0 && static_cast<size_t>(s) < leaderboardItemData.size())
        return leaderboardItemData[static_cast<size_t>(s)].position;
    return glm::vec3(0.0f);
}

glm::vec3 LeaderboardPanel::SlotWorld(int s) const {
    const engine::Transform* parent = content.Get();
    return parent ? parent->TransformPoint(Slot(s)) : Slot(s);
}

// The action is moved out and the member cleared before the call, so it runs once even if it leads
// back here. Clearing _isFinished first makes a second tap on continue do nothing.
void LeaderboardPanel::FinishLeaderboard() {
    _isFinished = false;
    std::function<void()> done = std::move(OnComplete);
    OnComplete = nullptr;
    if (done) done();
    HidePanel(false);
}

// The handle alone is not enough, as it can outlast its routine; the scheduler is asked too.
bool LeaderboardPanel::IsClimbing() const {
    return _climb && engine::RoutineScheduler::Current().IsRunning(_climb);
}

std::vector<int> LeaderboardPanel::ShownRanks() const {
    std::vector<int> ranks;
    for (const auto& row : leaderboardItems) ranks.push_back(row ? row->rank : 0);
    return ranks;
}

}  // namespace UI
