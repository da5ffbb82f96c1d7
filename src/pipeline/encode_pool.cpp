#include "pipeline/encode_pool.hpp"

#include <malloc.h>

#include <algorithm>

namespace varnok {
namespace {

// Each thread's allocator keeps what its largest encode freed; after an image this large the
// memory goes back to the system, so that the threads together do not keep the peak of every one.
constexpr std::size_t kLargeImageBytes = 512 * 1024;

}  // namespace

EncodePool::EncodePool(unsigned threads, PoolLoad limits) : limits_{std::max<std::size_t>(limits.jobs, 1), limits.bytes} {
    threads = std::max(threads, 1u);
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { run_jobs(); });
}

EncodePool::~EncodePool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    job_queued_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

RomResult<void> EncodePool::submit(Job job, std::size_t bytes) {
    std::unique_lock lock(mutex_);
    job_finished_.wait(lock, [&] { return failure_.has_value() || has_room_for(bytes); });
    if (failure_) return fail(*failure_);
    queue_.push_back({next_number_++, bytes, std::move(job)});
    held_.jobs += 1;
    held_.bytes += bytes;
    peak_ = {std::max(peak_.jobs, held_.jobs), std::max(peak_.bytes, held_.bytes)};
    lock.unlock();
    job_queued_.notify_one();
    return {};
}

RomResult<void> EncodePool::wait_all() {
    std::unique_lock lock(mutex_);
    job_finished_.wait(lock, [&] { return held_.jobs == 0; });
    if (failure_) return fail(*failure_);
    return {};
}

PoolLoad EncodePool::peak_held() const {
    const std::lock_guard lock(mutex_);
    return peak_;
}

bool EncodePool::has_room_for(std::size_t bytes) const {
    if (held_.jobs == 0) return true;
    return held_.jobs < limits_.jobs && held_.bytes + bytes <= limits_.bytes;
}

void EncodePool::run_jobs() {
    std::unique_lock lock(mutex_);
    for (;;) {
        job_queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Numbered next = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        auto done = next.job();
        next.job = nullptr;  // the image is freed before the job stops counting as held
        if (next.bytes >= kLargeImageBytes) malloc_trim(0);
        lock.lock();
        held_.jobs -= 1;
        held_.bytes -= next.bytes;
        if (!done) record_failure(next.number, std::move(done.error()));
        job_finished_.notify_all();
    }
}

void EncodePool::record_failure(std::uint64_t number, RomExtractorError error) {
    if (!failed_number_ || number < *failed_number_) {
        failed_number_ = number;
        failure_ = std::move(error);
    }
    // Every queued job was given after the failed one: run one by one, none of them would have run.
    for (const Numbered& dropped : queue_) {
        held_.jobs -= 1;
        held_.bytes -= dropped.bytes;
    }
    queue_.clear();
}

}  // namespace varnok
