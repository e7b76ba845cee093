/*
 * Turns ARGB pixels into a complete PNG file held in a string. Each row is reordered to RGBA, run
 * through four candidate filters, and stored with the one whose output has the lowest Cost. The
 * filtered rows are deflated in one go and wrapped in chunks behind the signature. A failure gives
 * an empty string, never a partial file.
 */
#include "engine/backend/sdl/png_encoder.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

namespace {

void PutBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// The length counts the data alone, while the checksum covers the type and the data, hence size +
// 4. The pointer for it is taken after the appends, since they may move the string's buffer.
void PutChunk(std::string& out, const char* type, const uint8_t* data, size_t size) {
    PutBigEndian(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.append(type, 4);
    if (size > 0) out.append(reinterpret_cast<const char*>(data), size);
    const auto* typed = reinterpret_cast<const Bytef*>(out.data() + start);
    PutBigEndian(out, static_cast<uint32_t>(crc32(0L, typed, static_cast<uInt>(size + 4))));
}

// Picks whichever neighbour lies nearest to a + b - c. With a 50, b 80 and c 60 the estimate is
// 70; b and c are both 10 away, and b wins. Ties must go in the order a, b, c, as decoders repeat
// the same choice.
uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// The row through filter `type` (0 none, 1 sub, 2 up, 4 Paeth) against the row above.
void Filter(int type, const uint8_t* row, const uint8_t* above, size_t bytes, uint8_t* out) {
    for (size_t i = 0; i < bytes; ++i) {
        // Four bytes back is the same channel of the pixel to the left; the first pixel has none
        // and uses 0.
        const int left = i >= 4 ? row[i - 4] : 0;
        const int up = above[i];
        const int corner = i >= 4 ? above[i - 4] : 0;
        int predicted = 0;
        if (type == 1) predicted = left;
        if (type == 2) predicted = up;
        if (type == 4) predicted = Paeth(left, up, corner);
        // The difference wraps modulo 256: 10 predicted as 250 is stored as 16, and a decoder gets
        // 250 + 16 = 266, which is 10 again.
        out[i] = static_cast<uint8_t>(row[i] - predicted);
    }
}

// Filtered bytes as signed numbers, summed by size: the smaller, the better they deflate.
size_t Cost(const uint8_t* filtered, size_t bytes) {
    size_t sum = 0;
    for (size_t i = 0; i < bytes; ++i)
        sum += static_cast<size_t>(std::abs(static_cast<int8_t>(filtered[i])));
    return sum;
}

}  // namespace

std::string EncodePng(const uint8_t* pixels, int width, int height, int pitch) {
    if (!pixels || width <= 0 || height <= 0 || pitch < width * 4) return {};
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> rgba(rowBytes);
    // The first row is filtered against zeros, as PNG requires.
    std::vector<uint8_t> above(rowBytes, 0);
    std::vector<uint8_t> trial(rowBytes);
    std::vector<uint8_t> filtered;
    filtered.reserve((rowBytes + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = pixels + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            uint32_t argb = 0;
            std::memcpy(&argb, source + static_cast<ptrdiff_t>(x) * 4, 4);
            uint8_t* px = rgba.data() + static_cast<size_t>(x) * 4;
            // Shifting the value rather than picking bytes works in either byte order: 0xFF102030
            // becomes 10 20 30 FF.
            px[0] = static_cast<uint8_t>(argb >> 16);
            px[1] = static_cast<uint8_t>(argb >> 8);
            px[2] = static_cast<uint8_t>(argb);
            px[3] = static_cast<uint8_t>(argb >> 24);
        }
        int best = 0;
        size_t bestCost = SIZE_MAX;
        for (const int type : {0, 1, 2, 4}) {
            Filter(type, rgba.data(), above.data(), rowBytes, trial.data());
            const size_t cost = Cost(trial.data(), rowBytes);
            // A tie keeps the earlier, simpler filter.
            if (cost < bestCost) {
                bestCost = cost;
                best = type;
            }
        }
        // The trial buffer holds the last filter tried, so the winner is run again.
        Filter(best, rgba.data(), above.data(), rowBytes, trial.data());
        filtered.push_back(static_cast<uint8_t>(best));
        filtered.insert(filtered.end(), trial.begin(), trial.end());
        // The next row is predicted from this row's unfiltered bytes; the swapped-out buffer is
        // fully overwritten.
        above.swap(rgba);
    }
    // The worst-case size goes in, and compress2 puts the real one in its place.
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        return {};
    }
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::array<uint8_t, 13> header{};
    const auto w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
    // Width fills bytes 0 to 3 and height 4 to 7, highest byte first. The last three bytes stay 0:
    // deflate, the standard filter set, no interlacing.
    for (size_t i = 0; i < 4; ++i) {
        const auto shift = static_cast<uint32_t>(24 - 8 * i);
        header[i] = static_cast<uint8_t>(w >> shift);
        header[4 + i] = static_cast<uint8_t>(h >> shift);
    }
    header[8] = 8;  // bits a channel
    header[9] = 6;  // RGBA
    PutChunk(png, "IHDR", header.data(), header.size());
    PutChunk(png, "IDAT", packed.data(), packedSize);
    PutChunk(png, "IEND", nullptr, 0);
    return png;
}

}  // namespace engine
