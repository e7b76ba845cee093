#include "engine/draw/band_workers.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace engine {

namespace {
// Jobs in a row whose workers kept up before one more band is tried, and jobs the caller runs
// alone before two are tried again.
constexpr int kGrowAfter = 16;
constexpr int kRetryAfter = 120;
// Jobs this much slower than their work are a worker's wake-up, not a machine too busy to run it.
constexpr int64_t kSlackNs = 300'000;

// The processor time this thread has had: what a job cost, apart from the waits for a core.
int64_t ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}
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
        _workedNs = 0;
        ++_generation;
    }
    _start.notify_all();
    const auto begin = std::chrono::steady_clock::now();
    const int64_t cpu = ThreadCpuNs();
    job(0);
    const int64_t worked = ThreadCpuNs() - cpu;
    // The job hands out its work to whoever comes: when this thread finds none left, what is
    // not done is in the hands of the workers that joined. One the machine has not run yet is
    // not waited for; it finds the job closed when it wakes.
    std::unique_lock lock(_mutex);
    _open = false;
    _done.wait(lock, [this] { return _active == 0; });
    _job = nullptr;
    const auto wall = std::chrono::steady_clock::now() - begin;
    Adapt(std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count(), worked + _workedNs);
}

// Called with the lock held: the workers read _useful when they wake.
void BandWorkers::Adapt(int64_t wallNs, int64_t workNs) {
    if (wallNs > workNs * 9 / 10 + kSlackNs) {
        // The job took about as long as its work on one thread would have: the workers waited
        // for cores (a machine busier than its cores), and the bands only added their hand-overs.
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
        const int64_t cpu = ThreadCpuNs();
        (*job)(band);
        const int64_t worked = ThreadCpuNs() - cpu;
        lock.lock();
        _workedNs += worked;
        if (--_active == 0) _done.notify_one();
    }
}

}  // namespace engine
