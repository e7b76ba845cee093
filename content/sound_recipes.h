#pragma once
// The game's sounds, as recipes for the engine's clip synthesiser. Effects are short enveloped
// tones and filtered noise; music is chords, a bass line, a bell melody and a soft beat. Looping
// clips wrap their tails round to the start so the loop point is seamless. Every clip is
// normalised below full scale.
//
// Effects: click, panel_open, panel_close, success, fail, coin, gun_shot, blade_swish,
// zombie_hit, zombie_death, gun_shot_light, gun_shot_heavy, purchase, merge, refused,
// slot_unlock, level_up. Music (looping): menu_theme, bgm_1, bgm_2, bgm_3.
// Battle ambience (looping): ambience_1, ambience_2.

namespace Content {

// Registers (or replaces) every recipe; the names keep the order the bank lists them in.
void RegisterSoundRecipes();

}  // namespace Content
