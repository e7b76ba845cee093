#pragma once
// The game's sprites, painted from shapes into the engine's sprite registry: coin, gem, energy,
// lock, heart, hand, gear, star, check, cross, close, play, gift, trophy, speaker, speaker_off,
// music, vibration, arrow_up, zombie_head_0..2, zombie_0..2 (a whole climbing zombie),
// turret_gun_0..7 and turret_blade_0..7 (seen from above, barrels pointing up).

namespace Content {

// Adds every painter the registry lacks; one replaced since keeps its replacement.
void RegisterSprites();

}  // namespace Content
