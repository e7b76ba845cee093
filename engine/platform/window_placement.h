#pragma once
// WindowPlacement: where a window stands, how big it is when it is not full screen, and whether
// it is; what the app keeps between launches. Plain data, so code that stores it needs no SDL.
namespace engine {

struct WindowPlacement {
    static constexpr int kCentered = -0x10000;
    int x = kCentered;
    int y = kCentered;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
};

}  // namespace engine
