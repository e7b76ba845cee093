#pragma once
// The arithmetic of a leaderboard climb, apart from its rows: how many places and points one
// climb gives for a success rate, which slot the player's row takes, the prepared scores of the
// rows that pass by, and the waits and move times of each step (they slow down evenly and, in
// the last steps of a longer climb, sharply).
#include <vector>

#include <glm/glm.hpp>

namespace Retention {

// What the rank system hands the board for one climb.
struct PlayerRankData {
    int startRank = 1;
    int endRank = 1;
    int startPoint = 0;  // the score before the climb
    int scoreIncrease = 0;
};

struct RankUpdate {
    int drop = 0;
    int gain = 0;
    int endRank = 1;
};

class LeaderboardClimb {
public:
    // The board's climb: step interval, move time, the wait before the first step, the wait
    // before the finish check, and the player's score count-up (after the row's own delay).
    static constexpr float kInterval = 0.1f;
    static constexpr float kMoveDuration = 0.2f;
    static constexpr float kDelay = 0.95f;
    static constexpr float kFinishWait = 1.0f;
    static constexpr float kCountUpDuration = 0.65f;
    static constexpr float kCountUpDelay = 0.25f;
    // The random success rate of a climb after a won level, both ends included.
    static constexpr float kMinSuccessRate = 0.2f;
    static constexpr float kMaxSuccessRate = 1.0f;
    // The spread f1, f2 of one climb's places and points, both ends included.
    static constexpr float kMinSpread = 0.8f;
    static constexpr float kMaxSpread = 1.1f;
    // Placeholder ranks of the rows before the board is first built.
    static constexpr int kPlaceholderRank = 900;
    static constexpr int kPlaceholderBottomScore = 125;
    // Score step between neighbouring rows at set-up: from x (included) to y (excluded).
    static constexpr glm::ivec2 kIncrease{7, 15};
    // The extra points below the start and above the end of the prepared list, from 10 to 14.
    static constexpr int kMinMargin = 10;
    static constexpr int kMaxMargin = 15;

    struct Step {
        float wait = 0.0f;
        float move = 0.0f;
    };

    // Places and points for a success rate and the two spreads, in single precision and cut
    // towards zero; the end rank is never above first place.
    static RankUpdate Update(int currentRank, float successRate, glm::ivec2 rankIncrease,
                             glm::ivec2 scoreIncrease, float f1, float f2);

    // The slot of the player's row at the start of a climb: near the top the player stands on
    // the slot of their rank, otherwise on the configured one.
    static int PlayerSlot(int startRank, int playerIndex, int defaultPlayerIndex, int poolSize);

    // The even step of the prepared list (0 for a list of one).
    static int PointStep(int startPoint, int endPoint, int count);
    // The jitter range [1, step) of the prepared list's entries; its end is above 1 only for a
    // step of 2 or more, and a smaller step uses a jitter of 1.
    static glm::ivec2 JitterRange(int step);

    // The scores of the rows that pass by in a climb: entries 0 to poolSize - 2 are the pool's
    // start scores (from the second row from the bottom up), entry i + poolSize - 1 the score of
    // the row that enters at the top in step i. The row under the player gets the player's
    // start score, the row above the player's end position gets the end score less the jitter.
    static std::vector<int> PointList(int startPoint, int endPoint, int count, int pIndex,
                                      int poolSize, int playerStartScore, int playerEndScore,
                                      int jitter);

    // The wait after each step and the move time of each step, for a climb of `count` places.
    static std::vector<Step> Timings(int count, float interval = kInterval,
                                     float moveDuration = kMoveDuration);
};

}  // namespace Retention
