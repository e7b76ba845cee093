#pragma once
// DisplayMode: whether the game fills the screen, for the settings' full-screen switch. The app
// hands the settings panel the one it has: the window's, or in a headless run one that only
// keeps the choice, so scripts and state dumps see the switch work without a display.
namespace engine {

class DisplayMode {
public:
    virtual ~DisplayMode() = default;
    virtual bool IsFullscreen() const = 0;
    virtual void SetFullscreen(bool on) = 0;
};

// Keeps the choice and nothing else.
class RememberedDisplayMode final : public DisplayMode {
public:
    explicit RememberedDisplayMode(bool fullscreen = false) : _fullscreen(fullscreen) {}
    bool IsFullscreen() const override { return _fullscreen; }
    void SetFullscreen(bool on) override { _fullscreen = on; }

private:
    bool _fullscreen;
};

}  // namespace engine
