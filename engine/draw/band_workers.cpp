#include "engine/draw/band_workers.h"

#include <algorithm>

namespace engine {

BandWorkers::BandWorkers(int bands) : _bands(std::clamp(bands, 1, 64)) {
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
        ++_generation;
    }
    _start.notify_all();
    job(0);
    // The job hands out its work to whoever comes: when this thread finds none left, what is
    // not done is in the hands of the workers that joined. One the machine has not run yet is
    // not waited for; it finds the job closed when it wakes.
    std::unique_lock lock(_mutex);
    _open = false;
    _done.wait(lock, [this] { return _active == 0; });
    _job = nullptr;
}

void BandWorkers::Loop(int band) {
    uint64_t seen = 0;
    std::unique_lock lock(_mutex);
    while (true) {
        _start.wait(lock, [&] { return _stop || _generation != seen; });
        if (_stop) return;
        seen = _generation;
        if (!_open) continue;
        ++_active;
        const std::function<void(int)>* job = _job;
        lock.unlock();
        (*job)(band);
        lock.lock();
        if (--_active == 0) _done.notify_one();
    }
}

}  // namespace engine
