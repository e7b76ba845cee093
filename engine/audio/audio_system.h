#pragma once
// AudioSystem: moves the playheads of playing audio sources once per frame and ends clips that
// ran out. The frame loop calls Step after LateUpdate.
namespace engine {

class AudioSource;

class AudioSystem {
public:
    // With this frame's deltas from Time.
    static void Step();
    static void Step(float realDelta, float gameDelta);
    static int playingSourceCount();

private:
    friend class AudioSource;
    static void Add(AudioSource& source);
    static void Remove(AudioSource& source);
};

}  // namespace engine
