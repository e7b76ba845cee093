#pragma once
// The frames of the game's sprite animations, painted like every other sprite: a coin seen at
// eight angles as it turns (coin_spin_0..7), a waving banner (banner_wave_0..5) and a pulsing badge
// (badge_pulse_0..5). Registered once before the animation asset is checked.
namespace UI {

inline constexpr int kCoinSpinFrames = 8;
inline constexpr int kFlagFrames = 6;
inline constexpr int kBadgePulseFrames = 6;

void RegisterAnimationFrames();

}  // namespace UI
