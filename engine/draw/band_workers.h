#pragma once
// BandWorkers: a few long-lived threads that join a job at the caller's request; the calling
// thread runs it as band 0 itself. The job shares its work out among whoever runs it (the
// software rasterizer hands out horizontal bands from a counter), so Run returns once the caller
// is done and every worker that joined is: a worker the machine has not run by then skips the
// job, and a loaded machine costs no wait for it. Starting threads per batch would cost more
// than a small batch takes to draw.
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
    // How many bands are worth running now, the caller's included: all while they finish a job
    // sooner than one thread would; fewer, down to the caller alone, while the machine is too
    // busy to run them when asked (a job took about as long as the processor time all its
    // threads spent in it), and more again once they keep up. Run lets no more than this many
    // join.
    int useful() {
        const std::lock_guard lock(_mutex);
        return _useful;
    }
    // The caller drew a job alone because useful() was 1; now and then that tries two again.
    void RanAlone();
    // Calls job(0) on this thread and job(band) on each worker that wakes before this thread is
    // done: the job must share its work out itself, not count on every band running.
    void Run(const std::function<void(int band)>& job);

    // The bands a machine's cores make worthwhile: one per core, at most eight.
    static int DefaultBands();

private:
    void Loop(int band);
    // `wallNs` the job took, `workNs` the processor time all its threads spent in it.
    void Adapt(int64_t wallNs, int64_t workNs);

    int _bands;
    std::vector<std::thread> _threads;
    std::mutex _mutex;
    std::condition_variable _start;
    std::condition_variable _done;
    const std::function<void(int)>* _job = nullptr;
    uint64_t _generation = 0;
    bool _open = false;     // workers may still join the job
    int _active = 0;        // workers inside it
    int _joined = 0;        // workers that joined it
    int64_t _workedNs = 0;  // their processor time in it
    int _useful;
    int _keptUp = 0;  // jobs in a row whose workers kept up
    int _alone = 0;   // jobs in a row the caller ran alone
    bool _stop = false;
};

}  // namespace engine
