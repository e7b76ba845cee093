#pragma once
// What the main scene's menu features have ready for the player now, read from the features
// themselves: the automatic player's view of the menu before a battle.
#include "app/autoplay/auto_player.h"
#include "app/scenes/main_scene.h"

HubReady MenuHubReady(MainScene& scene);
