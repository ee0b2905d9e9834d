// PNG frames written on worker threads from a bounded queue.
#include "platform/display/i_png_frames.h"

#include <algorithm>

#include "platform/display/i_png.h"
#include "platform/vga/vga_pixels.h"

namespace platform {

// Moves PNG compression off the calling thread. Write queues a copy of the card, a worker takes it
// and converts and writes it with the mutex released, and Finish waits until the queue is empty
// and no worker is busy. Writers, workers and Finish all wait on one condition variable, so each
// change wakes every waiter.
PngFrameWriter::PngFrameWriter(int compressionLevel) : compressionLevel_(compressionLevel) {
  // hardware_concurrency may return 0 when the count is unknown, which still gives one worker; 4
  // gives 4 workers and 8 queue places.
  const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  queueLimit_ = 2 * count;
  for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
}

PngFrameWriter::~PngFrameWriter() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void PngFrameWriter::Write(const std::string& path, const VgaCard& card) {
  auto copy = std::make_unique<VgaCard>(card);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return jobs_.size() < queueLimit_; });
  jobs_.push_back({path, std::move(copy)});
  changed_.notify_all();
}

std::string PngFrameWriter::Finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
  return firstFailure_;
}

bool PngFrameWriter::Failed() {
  std::lock_guard lock(mutex_);
  return !firstFailure_.empty();
}

void PngFrameWriter::Work() {
  std::vector<std::uint8_t> rgb(FRAME_BUFFER_SIZE * 3);
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
    // An empty queue here means closing_ is set, so jobs still queued at destruction are written
    // before the workers leave.
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Counted before the lock is released, or Finish could see an empty queue and return while
    // this job is still being written.
    ++busy_;
    changed_.notify_all();
    lock.unlock();
    FrameToRgb888(*job.card, rgb.data());
    const bool written =
        WriteRgbPng(job.path, SCREEN_WIDTH, SCREEN_HEIGHT, rgb.data(), compressionLevel_);
    lock.lock();
    if (!written && firstFailure_.empty()) firstFailure_ = job.path;
    --busy_;
    changed_.notify_all();
  }
}

}  // namespace platform
