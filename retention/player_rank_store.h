#pragma once
// The player's rank and score as the save keeps them ("PlayerRank", default the tuned start
// rank; "PlayerScore", default 50). Values the game cannot have written read as the default.
namespace Retention {

class PlayerRankStore {
public:
    static constexpr int kDefaultScore = 50;
    static constexpr int kMaxScore = 100000000;

    static int Rank(int startRank);
    static int Score();
    static void SetRank(int rank);
    static void SetScore(int score);
};

}  // namespace Retention
