#include "engine/draw/band_workers.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
// Jobs in a row whose workers kept up before one more band is tried, and jobs the caller runs
// alone before two are tried again.
constexpr int kGrowAfter = 16;
constexpr int kRetryAfter = 120;
// Waits shorter than this are a worker's wake-up, not a machine too busy to run it.
constexpr std::chrono::microseconds kSlack{300};
}  // namespace

BandWorkers::BandWorkers(int bands) : _bands(std::clamp(bands, 1, 64)), _useful(_bands) {
    _threads.reserve(static_cast<size_t>(_bands - 1));
    for (int band = 1; band < _bands; ++band) _threads.emplace_back([this, band] { Loop(band); });
}

BandWorkers::~BandWorkers() {
    {
        const std::lock_guard lock(_mutex);
        _stop = true;
    }
    _start.notify_all();
    for (std::thread& t : _threads) t.join();
}

int BandWorkers::DefaultBands() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(cores), 1, 8);
}

void BandWorkers::Run(const std::function<void(int)>& job) {
    if (_bands == 1) {
        job(0);
        return;
    }
    {
        const std::lock_guard lock(_mutex);
        _job = &job;
        _open = true;
        _joined = 0;
        ++_generation;
    }
    _start.notify_all();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begin = Clock::now();
    job(0);
    const Clock::time_point worked = Clock::now();
    // The job hands out its work to whoever comes: when this thread finds none left, what is
    // not done is in the hands of the workers that joined. One the machine has not run yet is
    // not waited for; it finds the job closed when it wakes.
    std::unique_lock lock(_mutex);
    _open = false;
    _done.wait(lock, [this] { return _active == 0; });
    _job = nullptr;
    Adapt(worked - begin, Clock::now() - worked);
}

// Called with the lock held: the workers read _useful when they wake.
void BandWorkers::Adapt(std::chrono::steady_clock::duration worked,
                        std::chrono::steady_clock::duration waited) {
    if (waited > worked + kSlack) {
        // A worker that took a band was not run for longer than the job took: on a machine this
        // busy the bands cost more than they share.
        _useful = std::max(1, _useful / 2);
        _keptUp = 0;
    } else if (++_keptUp >= kGrowAfter && _useful < _bands) {
        _useful = std::min(_bands, _useful * 2);
        _keptUp = 0;
    }
}

void BandWorkers::RanAlone() {
    if (_bands == 1) return;
    const std::lock_guard lock(_mutex);
    if (++_alone >= kRetryAfter) {
        _useful = 2;
        _alone = 0;
    }
}

void BandWorkers::Loop(int band) {
    uint64_t seen = 0;
    std::unique_lock lock(_mutex);
    while (true) {
        _start.wait(lock, [&] { return _stop || _generation != seen; });
        if (_stop) return;
        seen = _generation;
        if (!_open || _joined + 1 >= _useful) continue;
        ++_joined;
        ++_active;
        const std::function<void(int)>* job = _job;
        lock.unlock();
        (*job)(band);
        lock.lock();
        if (--_active == 0) _done.notify_one();
    }
}

}  // namespace engine
