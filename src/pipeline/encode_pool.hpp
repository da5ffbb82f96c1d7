#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "error/rom_extractor_error.hpp"

namespace varnok {

// How much an encode pool holds, queued and running together: jobs, and bytes of their images.
struct PoolLoad {
    std::size_t jobs = 0;
    std::size_t bytes = 0;
    bool operator==(const PoolLoad&) const = default;
};

// The bake's encoder threads. Jobs (encode one image, write its file) run side by side, but their
// outcome reads as if they had run one by one in the order they were given: the failure that counts
// is the earliest job's, and once a job has failed no later job starts (those already running
// finish). The pool holds at most `limits.jobs` jobs and `limits.bytes` bytes of images at once
// (a larger image only alone), so that the encoders' memory stays bounded.
class EncodePool {
public:
    using Job = std::move_only_function<RomResult<void>()>;

    EncodePool(unsigned threads, PoolLoad limits);
    // Drops the jobs not yet started and waits for the running ones.
    ~EncodePool();
    EncodePool(const EncodePool&) = delete;
    EncodePool& operator=(const EncodePool&) = delete;

    // Waits for room, then queues the job, whose image takes `bytes`. Once a job has failed, takes
    // no more and returns that failure.
    RomResult<void> submit(Job job, std::size_t bytes);
    // Waits until every job given so far has finished; the failure of the earliest one that failed.
    RomResult<void> wait_all();

    // The most the pool has held at any one time, jobs and bytes each.
    PoolLoad peak_held() const;

private:
    struct Numbered {
        std::uint64_t number;
        std::size_t bytes;
        Job job;
    };

    void run_jobs();
    bool has_room_for(std::size_t bytes) const;
    void record_failure(std::uint64_t number, RomExtractorError error);

    const PoolLoad limits_;
    mutable std::mutex mutex_;
    std::condition_variable job_queued_;
    std::condition_variable job_finished_;
    std::deque<Numbered> queue_;
    PoolLoad held_;
    PoolLoad peak_;
    std::uint64_t next_number_ = 0;
    std::optional<std::uint64_t> failed_number_;
    std::optional<RomExtractorError> failure_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace varnok
