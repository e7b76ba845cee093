#pragma once
// BandWorkers: a few long-lived threads that each run one band of a job at the caller's request;
// the calling thread runs band 0 itself and Run returns when every band is done. The software
// rasterizer splits a frame into horizontal bands with it; starting threads per batch would
// cost more than a small batch takes to draw.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class BandWorkers {
public:
    // `bands` counts the calling thread; 1 starts no thread at all.
    explicit BandWorkers(int bands);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int bands() const { return _bands; }
    // Calls job(band) for every band in 0..bands()-1, band 0 on this thread.
    void Run(const std::function<void(int band)>& job);

    // The bands a machine's cores make worthwhile: one per core, at most eight.
    static int DefaultBands();

private:
    void Loop(int band);

    int _bands;
    std::vector<std::thread> _threads;
    std::mutex _mutex;
    std::condition_variable _start;
    std::condition_variable _done;
    const std::function<void(int)>* _job = nullptr;
    uint64_t _generation = 0;
    int _pending = 0;
    bool _stop = false;
};

}  // namespace engine
