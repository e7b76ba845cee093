#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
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

// A worker that is slow to take its share (a machine too busy to run it) makes the caller wait
// longer than it works: the pool falls back towards the caller alone, and comes back once the
// workers keep up.
TEST(BandWorkersTest, BandsThatMakeTheCallerWaitAreDroppedAndTriedAgainLater) {
    BandWorkers workers(4);
    ASSERT_EQ(workers.useful(), 4);
    // A few runs: a worker the machine did not wake in time never joined and cost no wait.
    for (int run = 0; run < 40 && workers.useful() > 1; ++run) {
        workers.Run([](int band) {
            std::this_thread::sleep_for(std::chrono::milliseconds(band == 0 ? 5 : 40));
        });
    }
    EXPECT_EQ(workers.useful(), 1);
    int alone = 0;
    while (workers.useful() == 1 && alone < 1000) {
        workers.RanAlone();
        ++alone;
    }
    EXPECT_EQ(workers.useful(), 2);
    EXPECT_GT(alone, 10) << "tried again at once";
    // Workers that keep up (nothing to wait for) earn their bands back.
    for (int run = 0; run < 2000 && workers.useful() < 4; ++run) workers.Run([](int) {});
    EXPECT_EQ(workers.useful(), 4);
}

}  // namespace
}  // namespace engine
