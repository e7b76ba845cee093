#pragma once
// One world's clock: what engine::Time reports while that world is the current one.
namespace engine {

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    int stepsPerFrame = 1;
    long frameCount = 0;
    int targetFrameRate = 60;
};

}  // namespace engine
