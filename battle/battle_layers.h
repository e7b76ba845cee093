#pragma once
// The physics layer zombies live on: the battlefield puts them there, and the board slots' tap
// colliders ignore it so a tap never lands on a climbing zombie.
namespace battlefield {
inline constexpr int kZombieLayer = 15;
}  // namespace battlefield
