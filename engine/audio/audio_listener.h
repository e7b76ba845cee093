#pragma once
// AudioListener: the global pause and volume of everything heard. While paused no voice is heard
// and no source's playhead moves.
namespace engine {

class AudioListener {
public:
    static bool pause() { return _pause; }
    static void SetPause(bool paused);
    static float volume() { return _volume; }
    static void SetVolume(float volume);
    // Sends the state to the device in force (after a device change).
    static void Apply();
    static void Reset();

private:
    static inline bool _pause = false;
    static inline float _volume = 1.0f;
};

}  // namespace engine
