#pragma once
// Writes pictures of the card as PNG files on worker threads, so a long run of frames is not
// held up by compression. Frames are copied when handed in; the queue is bounded.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/vga/vga.h"

namespace platform {

class PngFrameWriter {
 public:
  explicit PngFrameWriter(int compressionLevel);
  ~PngFrameWriter();  // waits for the frames handed in
  PngFrameWriter(const PngFrameWriter&) = delete;
  PngFrameWriter& operator=(const PngFrameWriter&) = delete;

  // Queues the card's picture for `path`; waits while the queue is full.
  void Write(const std::string& path, const VgaCard& card);
  // Waits until every queued frame is written; the first path that failed, or "".
  std::string Finish();
  // True once a write has failed (later frames are still attempted).
  bool Failed();

 private:
  struct Job {
    std::string path;
    std::unique_ptr<VgaCard> card;
  };
  void Work();

  int compressionLevel_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::size_t busy_ = 0;
  std::size_t queueLimit_;
  bool closing_ = false;
  std::string firstFailure_;
  std::vector<std::thread> workers_;
};

}  // namespace platform
