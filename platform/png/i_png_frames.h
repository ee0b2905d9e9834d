// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Writes pictures of the card as palette PNG files on worker threads, one per CPU the process
// may run on, so a long run of frames is not held up by compression. Frames are copied when
// handed in; the queue is bounded. Each file appears under its name only when whole.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/atomic_file/i_new_file.h"
#include "platform/png/i_png.h"
#include "platform/result.h"
#include "platform/vga/vga.h"

namespace platform {

// The CPUs this process may run on (sched_getaffinity), at least 1.
unsigned UsableCpuCount();

class PngFrameWriter {
 public:
  // `directory` must outlive the writer.
  PngFrameWriter(const Directory& directory, int compressionLevel);
  ~PngFrameWriter();  // waits for the frames handed in
  PngFrameWriter(const PngFrameWriter&) = delete;
  PngFrameWriter& operator=(const PngFrameWriter&) = delete;

  // Queues the card's picture as the file `name` in the directory; waits while the queue is full.
  void Write(std::string name, const VgaCard& card);
  // Waits until every queued frame is written; fails with the first failure's reason.
  Status Finish();
  // True once a write has failed (later frames are still attempted).
  bool Failed();

 private:
  struct Job {
    std::string name;
    std::unique_ptr<VgaCard> card;
  };
  void Work();
  Status WriteOne(const Job& job, PalettePngEncoder& encoder) const;

  const Directory& directory_;
  int compressionLevel_;
  std::mutex mutex_;
  std::condition_variable jobQueued_;  // wakes one worker per frame
  std::condition_variable jobTaken_;   // wakes the producer and Finish
  std::deque<Job> jobs_;
  std::size_t busy_ = 0;
  std::size_t queueLimit_ = 0;
  bool closing_ = false;
  std::string firstFailure_;
  std::vector<std::thread> workers_;
};

}  // namespace platform
