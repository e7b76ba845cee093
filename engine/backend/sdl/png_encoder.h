#pragma once
// EncodePng: a picture as the bytes of a PNG file (8-bit RGBA, every row filtered the way that
// compresses best by the usual guess, deflated by zlib). Screenshots are the only pictures the
// game writes, so it needs no image library for them.
#include <cstdint>
#include <string>

namespace engine {

// `pixels`: ARGB8888 values (as SDL stores them, native byte order), rows top down, `pitch`
// bytes apart. Empty when the size is not a picture or zlib refuses.
std::string EncodePng(const uint8_t* pixels, int width, int height, int pitch);

}  // namespace engine
