#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/draw/band_workers.h"

namespace engine {
namespace {

// The rasterizer's way of sharing a frame out: pieces handed out from a counter to whoever runs
// the job. Every piece must be done once, by the time Run returns, whichever workers joined.
TEST(BandWorkersTest, EveryPieceIsDoneOnceBeforeRunReturns) {
    for (const int bands : {1, 2, 4, 8}) {
        SCOPED_TRACE(bands);
        BandWorkers workers(bands);
        constexpr int kPieces = 257;
        for (int run = 0; run < 200; ++run) {
            std::vector<std::atomic<int>> done(kPieces);
            std::atomic<int> next{0};
            workers.Run([&](int) {
                for (int piece = next.fetch_add(1); piece < kPieces; piece = next.fetch_add(1))
                    done[static_cast<size_t>(piece)].fetch_add(1);
            });
            int wrong = 0;
            for (const std::atomic<int>& d : done) wrong += d.load() != 1;
            ASSERT_EQ(wrong, 0) << "run " << run;
        }
    }
}

TEST(BandWorkersTest, TheCallerRunsBandZeroAndWorkersOnlyTheOthers) {
    BandWorkers workers(4);
    for (int run = 0; run < 100; ++run) {
        std::atomic<int> zero{0}, others{0}, outOfRange{0};
        workers.Run([&](int band) {
            if (band == 0) ++zero;
            if (band > 0 && band < 4) ++others;
            if (band < 0 || band >= 4) ++outOfRange;
        });
        EXPECT_EQ(zero.load(), 1);
        EXPECT_LE(others.load(), 3);
        EXPECT_EQ(outOfRange.load(), 0);
    }
}

}  // namespace
}  // namespace engine
