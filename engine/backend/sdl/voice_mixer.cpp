/*
 * Keeps a fixed set of slots, each holding a pointer to a caller's samples and a play position,
 * and adds the running ones into one output buffer on request. Play claims a free slot and returns
 * its index, which the other calls take; an index out of range is ignored. Mix moves the positions
 * on and empties the slots of clips that end, so an index may later belong to another clip.
 */
#include "engine/backend/sdl/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A gain of 65536 returns the sample unchanged. The shift rounds down: -3 at gain 32768 gives -2,
// not -1.
int32_t Scaled(int16_t sample, int32_t gain) {
    return static_cast<int32_t>((static_cast<int64_t>(sample) * gain) >> 16);
}
}  // namespace

void VoiceMixer::Resize(int channels) {
    _channels.resize(static_cast<size_t>(std::max(0, channels)));
}

int VoiceMixer::Play(std::span<const int16_t> samples, bool loop, int channels) {
    if (channels != 1 && channels != 2) return -1;
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    if (frames == 0) return -1;
    for (size_t i = 0; i < _channels.size(); ++i) {
        if (_channels[i].samples) continue;
        // The whole slot is replaced, so gain is back at full and pause is off; SetGain and
        // SetPaused only count after Play.
        _channels[i] = Channel{samples.data(), frames, 0, channels, 1.0f, loop, false};
        return static_cast<int>(i);
    }
    return -1;
}

bool VoiceMixer::IsPlaying(int channel) const {
    return Valid(channel) && _channels[static_cast<size_t>(channel)].samples != nullptr;
}

void VoiceMixer::Stop(int channel) {
    if (Valid(channel)) _channels[static_cast<size_t>(channel)] = Channel{};
}

void VoiceMixer::StopAll() { std::fill(_channels.begin(), _channels.end(), Channel{}); }

// A paused channel keeps its slot and position, and IsPlaying still reports true.
void VoiceMixer::SetPaused(int channel, bool paused) {
    if (Valid(channel)) _channels[static_cast<size_t>(channel)].paused = paused;
}

void VoiceMixer::SetGain(int channel, float gain) {
    if (Valid(channel)) _channels[static_cast<size_t>(channel)].gain = std::clamp(gain, 0.0f, 1.0f);
}

void VoiceMixer::Mix(std::span<int16_t> out) {
    const size_t frames = out.size() / 2;
    _sum.assign(frames * 2, 0);
    for (Channel& c : _channels) {
        if (!c.samples || c.paused) continue;
        // Gain in 1/65536ths: exact for silence and full volume, no float per sample.
        const auto gain = static_cast<int32_t>(std::lround(c.gain * 65536.0f));
        size_t done = 0;
        while (done < frames && c.samples) {
            // Stops at whichever ends first, the output or the clip: a looping clip of 100 frames
            // fills 256 as 100, 100 and 56. Play refuses empty clips and the position is below the
            // length here, so each pass advances.
            const size_t run = std::min(frames - done, c.frames - c.position);
            int32_t* to = _sum.data() + done * 2;
            if (c.channels == 2) {
                const int16_t* from = c.samples + c.position * 2;
                for (size_t i = 0; i < run * 2; ++i) to[i] += Scaled(from[i], gain);
            } else {
                const int16_t* from = c.samples + c.position;
                for (size_t i = 0; i < run; ++i) {
                    const int32_t v = Scaled(from[i], gain);
                    to[i * 2] += v;
                    to[i * 2 + 1] += v;
                }
            }
            done += run;
            c.position += run;
            if (c.position < c.frames) continue;
            if (c.loop) {
                c.position = 0;
            } else {
                c = Channel{};
            }
        }
    }
    for (size_t i = 0; i < frames * 2; ++i) {
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(_sum[i], INT16_MIN, INT16_MAX));
    }
    // An odd last sample belongs to no frame and is silenced rather than left as it was.
    if (out.size() > frames * 2) out[frames * 2] = 0;
}

}  // namespace engine
