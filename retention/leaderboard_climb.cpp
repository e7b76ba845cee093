/*
 * Works out the numbers of one climb from its arguments alone and keeps no state. Spreads and
 * jitter are passed in, so equal inputs give equal results. Update yields places, points and end
 * rank, PointList spaces scores by PointStep, and Timings paces the steps.
 */
#include "retention/leaderboard_climb.h"

#include <algorithm>

namespace Retention {

RankUpdate LeaderboardClimb::Update(int currentRank, float successRate, glm::ivec2 rankIncrease,
                                    glm::ivec2 scoreIncrease, float f1, float f2) {
    RankUpdate out;
    // The spread scales only the part above the minimum, so a result can pass the tuned maximum: 8
    // to 25 at rate 1 with f1 of 1.1 gives 18.7 + 8 = 26.7, cut to 26.
    out.drop =
        static_cast<int>(f1 * (static_cast<float>(rankIncrease.y - rankIncrease.x) * successRate) +
                         static_cast<float>(rankIncrease.x));
    out.gain = static_cast<int>(
        f2 * (static_cast<float>(scoreIncrease.y - scoreIncrease.x) * successRate) +
        static_cast<float>(scoreIncrease.x));
    out.endRank = std::max(currentRank - out.drop, 1);
    return out;
}

int LeaderboardClimb::PlayerSlot(int startRank, int playerIndex, int defaultPlayerIndex,
                                 int poolSize) {
    // With playerIndex 2, ranks 1 and 2 take slots 0 and 1, and rank 3 onwards the default slot.
    if (startRank < playerIndex + 1) return std::clamp(startRank - 1, 0, poolSize - 1);
    return defaultPlayerIndex;
}

int LeaderboardClimb::PointStep(int startPoint, int endPoint, int count) {
    if (count <= 1) return 0;
    return (endPoint - startPoint) / (count - 1);
}

glm::ivec2 LeaderboardClimb::JitterRange(int step) { return {1, std::max(step, 2)}; }

std::vector<int> LeaderboardClimb::PointList(int startPoint, int endPoint, int count, int pIndex,
                                             int poolSize, int playerStartScore, int playerEndScore,
                                             int jitter) {
    const int n = poolSize;
    std::vector<int> list(static_cast<size_t>(std::max(count, 0)), 0);
    if (count <= 0) return list;
    const int step = PointStep(startPoint, endPoint, count);
    auto at = [&](int j) -> int& { return list[static_cast<size_t>(j)]; };
    auto inside = [&](int j) { return j >= 0 && j < count; };

    int cur = startPoint;
    for (int j = 1; j <= n - 2 && inside(j); ++j) {
        if (j == pIndex + 1) {
            at(j) = playerStartScore;
            cur = playerStartScore;
        } else {
            at(j) = cur + jitter;
            cur += step;
        }
    }
    for (int j = n - 1; j < count - n + 3 && inside(j); ++j) {
        at(j) = cur + jitter;
        cur += step;
    }
    cur = endPoint;
    // Filling down from the end overwrites part of the upward fill, so the rows near the finish
    // agree with endPoint. For a pool of 7 and count 20, the loop above writes entries 6 to 15 and
    // this one rewrites 18 down to 12.
    for (int j = count - 2; j >= std::max(count - n - 1, 1); --j) {
        if (!inside(j)) continue;
        if (j == count - pIndex - 1) {
            at(j) = playerEndScore - jitter;
            cur = playerEndScore;
        } else {
            at(j) = cur - jitter;
            cur -= step;
        }
    }
    // Written last because the fills can reach the final entry of a short list; with count 1,
    // endPoint wins.
    at(0) = startPoint;
    at(count - 1) = endPoint;
    return list;
}

std::vector<LeaderboardClimb::Step> LeaderboardClimb::Timings(int count, float interval,
                                                              float moveDuration) {
    std::vector<Step> steps;
    if (count <= 0) return steps;
    steps.reserve(static_cast<size_t>(count));
    float w = interval * 0.25f;
    float m = moveDuration * 0.25f;
    float dw = interval * 1.5f / static_cast<float>(count);
    float dm = moveDuration * 1.5f / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        steps.push_back({w, m});
        w += dw;
        m += dm;
        // Changes the growth after the next step's values are already set, so only the last three
        // steps jump by 0.12. Counts below 5 never get here.
        if (i + 5 == count) dw = dm = 0.12f;
    }
    return steps;
}

}  // namespace Retention
