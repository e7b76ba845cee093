#pragma once
// MoveData: the timings of a wallet's coin flights, one record per wallet (editor data).
namespace Casual::Scripts {

struct MoveData {
    float spawnRange = 500.0f;    // radius of the older display's burst before its flight
    float spawnDuration = 0.5f;   // length of that burst
    float UIMoveDurtaion = 1.3f;  // a coin's flight to the wallet
    float scaleDuration = 1.5f;   // a coin's scale tween
};

}  // namespace Casual::Scripts
