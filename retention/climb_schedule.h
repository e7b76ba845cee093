#pragma once
// ClimbSchedule: when the menu's leaderboard climb comes. The gold the battles credit from kills
// and coins is counted in "GoldSinceLastClimb" (kept in the save, so a closed game still counts);
// once it reaches the tuned goldPerClimb, the next opening of the menu plays one climb whose
// success rate grows with the gold, and the count starts again. "LeaderboardClimbs" counts every
// climb the player has seen, of any kind.
namespace Retention {

class ClimbSchedule {
public:
    // A count far beyond any battle, still exact enough in a float to compare with the tuning.
    static constexpr float kMaxGold = 1.0e12f;
    // The success rate of a climb: earned / (kRateSpan × goldPerClimb), within these bounds.
    static constexpr float kRateSpan = 4.0f;
    static constexpr float kMinRate = 0.2f;
    static constexpr float kMaxRate = 1.0f;

    static float Earned();
    // Counts a credit; what is not a positive finite amount counts nothing.
    static void Add(float amount);
    static void Reset();

    // A climb is due once the gold reaches goldPerClimb (never for a goldPerClimb of 0 or less).
    static bool Due(float earned, float goldPerClimb);
    static float SuccessRate(float earned, float goldPerClimb);

    static int Climbs();
    static void CountClimb();
};

}  // namespace Retention
