#pragma once
// The zombie table, loaded from assets/zombies.json: row i describes zombie level (tier) i and
// the pool of that index.
#include <string>
#include <vector>

struct ZombieData {
    int level = 0;
    float health = 0.0f;
    float value = 1.0f;  // multiplier of the economy's gold per kill
    float scale = 1.0f;
    std::string material;  // name of the zombie's normal look
};

struct ZombiesData {
    std::vector<ZombieData> zombies;
};
