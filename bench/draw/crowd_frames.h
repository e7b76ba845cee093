#pragma once
// Frames of a live battle, each built and drawn the way the window does it: the draw list made
// by the game's painters from the scene (inside the timing), then drawn by each drawer in turn on
// the very same scene: our rasterizer on one band and on the machine's bands, the same with
// the pictures off (every zombie painted shape by shape, as before the cache), SDL's software
// renderer on one thread as the peer, and the GPU path's submission (SDL's geometry calls with
// the picture pages as textures, queued, not executed).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "bench/draw/recorded_battle.h"

namespace bench {

struct DrawerFigures {
    std::string name;
    double p50 = 0.0, p99 = 0.0;            // build + draw, ms
    double buildP50 = 0.0, buildP99 = 0.0;  // the list alone, ms
    double allocationsPerFrame = 0.0;       // on the calling thread, once warm
    double listAllocationsPerFrame = 0.0;   // of them, while the list was built
    double cpuP50 = 0.0, cpuP99 = 0.0;      // the calling thread's processor time, ms
};

struct CrowdFigures {
    std::string scene;
    glm::ivec2 size{0};
    int zombies = 0;
    size_t triangles = 0;  // the frame's shape triangles, pictures apart
    size_t quads = 0;      // picture quads
    size_t pictureBytes = 0;
    size_t pictures = 0;
    uint64_t paintedWhileTimed = 0;  // looks painted into the pages during the timed frames
    int bullets = 0, particles = 0, turrets = 0, boxFaces = 0, shapes = 0;
    // The still scenery: items drawn from layers and live, layers a frame, layers painted
    // during the timed frames, and the layers' pages.
    int sceneryItems = 0, liveItems = 0, layers = 0;
    int repeated = 0;  // live items drawn from a picture of what they drew the frame before
    uint64_t layersPaintedWhileTimed = 0;
    size_t layerBytes = 0;
    size_t stillPictureBytes = 0;  // the pages of the pictures of still items
    std::vector<DrawerFigures> drawers;
};

// `frames` timed frames after `warmFrames` untimed ones; `bands` for the banded drawer; `only`
// (when not empty) lists the drawers to run by name.
CrowdFigures MeasureCrowd(const CrowdRecipe& recipe, glm::ivec2 size, int frames, int warmFrames,
                          int bands, const std::string& only = {});

// One frame of the crowd drawn shape by shape, from pictures without the scenery's layers
// (..._unlayered.png), from pictures and layers, and the last on the GPU path, written as four
// PNGs;
// prints the largest difference of a channel and how many pixels differ at all.
bool SaveCrowdPictures(const CrowdRecipe& recipe, glm::ivec2 size, const std::string& shapesPng,
                       const std::string& picturesPng);

}  // namespace bench
