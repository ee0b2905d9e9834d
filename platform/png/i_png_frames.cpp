// SPDX-License-Identifier: GPL-2.0-or-later
// The PNG workers: each takes a queued card, encodes it and writes it beside its final name.
#include "platform/png/i_png_frames.h"

#include <sched.h>

#include "platform/png/i_png.h"
#include "platform/vga/vga_pixels.h"

namespace platform {

unsigned UsableCpuCount() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (sched_getaffinity(0, sizeof cpus, &cpus) != 0) return 1;
  const int count = CPU_COUNT(&cpus);
  return count > 0 ? static_cast<unsigned>(count) : 1;
}

PngFrameWriter::PngFrameWriter(const Directory& directory, int compressionLevel)
    : directory_(directory), compressionLevel_(compressionLevel) {
  const unsigned count = UsableCpuCount();
  queueLimit_ = 4 * count + 12;  // room enough that producer and workers seldom wait for each other
  for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
}

PngFrameWriter::~PngFrameWriter() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  jobQueued_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void PngFrameWriter::Write(std::string name, const VgaCard& card) {
  auto copy = std::make_unique<VgaCard>(card);
  std::unique_lock lock(mutex_);
  // A full queue is let drain to half before more comes, so the two sides do not take turns
  // frame by frame.
  if (jobs_.size() >= queueLimit_)
    jobTaken_.wait(lock, [this] { return jobs_.size() <= queueLimit_ / 2; });
  jobs_.push_back({std::move(name), std::move(copy)});
  jobQueued_.notify_one();
}

Status PngFrameWriter::Finish() {
  std::unique_lock lock(mutex_);
  jobTaken_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
  if (!firstFailure_.empty()) return Failure{firstFailure_};
  return Done{};
}

bool PngFrameWriter::Failed() {
  std::lock_guard lock(mutex_);
  return !firstFailure_.empty();
}

Status PngFrameWriter::WriteOne(const Job& job, PalettePngEncoder& encoder) const {
  const auto png = encoder.Encode(job.card->frameBuffer, DacColoursRgb(*job.card));
  if (!png) return Failure{directory_.PathOf(job.name) + ": " + png.Why()};
  return WriteNewFile(directory_, job.name, *png, NewFile::Flush::None);
}

void PngFrameWriter::Work() {
  PalettePngEncoder encoder(compressionLevel_);
  std::unique_lock lock(mutex_);
  for (;;) {
    jobQueued_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    ++busy_;
    if (jobs_.size() <= queueLimit_ / 2) jobTaken_.notify_all();
    lock.unlock();
    const Status written = WriteOne(job, encoder);
    lock.lock();
    if (!written && firstFailure_.empty()) firstFailure_ = written.Why();
    --busy_;
    if (jobs_.empty() && busy_ == 0) jobTaken_.notify_all();
  }
}

}  // namespace platform
