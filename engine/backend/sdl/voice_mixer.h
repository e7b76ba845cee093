#pragma once
// VoiceMixer: the sum the audio device hands to the sound card, interleaved 16-bit stereo at the
// output rate. Each channel plays one clip at that rate (resampled for its pitch beforehand),
// mono or stereo, at its own gain, once or looping, and can be paused; a channel whose clip has
// ended is free for the next voice. The sum is clipped once, after every channel is added, so
// voices that together pass full scale clip as one sound rather than each against the running sum.
// Not thread-safe: the device calls it with the audio thread locked out.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class VoiceMixer {
public:
    explicit VoiceMixer(int channels = 0) { Resize(channels); }

    // More channels (or fewer); what the removed ones played stops.
    void Resize(int channels);
    int channelCount() const { return static_cast<int>(_channels.size()); }

    // The first free channel starts the samples (interleaved stereo, or mono heard on both
    // sides) from the start; -1 when all are busy. The samples must outlive the channel's play
    // (until it ends, is stopped or halted).
    int Play(std::span<const int16_t> samples, bool loop, int channels = 2);
    bool IsPlaying(int channel) const;
    void Stop(int channel);
    void StopAll();
    void SetPaused(int channel, bool paused);
    void SetGain(int channel, float gain);

    // Writes `out.size() / 2` stereo frames: the sum of every playing channel, clipped.
    void Mix(std::span<int16_t> out);

private:
    struct Channel {
        const int16_t* samples = nullptr;  // null: free
        size_t frames = 0;
        size_t position = 0;
        int channels = 2;
        float gain = 1.0f;
        bool loop = false;
        bool paused = false;
    };
    bool Valid(int channel) const {
        return channel >= 0 && channel < static_cast<int>(_channels.size());
    }

    std::vector<Channel> _channels;
    std::vector<int32_t> _sum;
};

}  // namespace engine
