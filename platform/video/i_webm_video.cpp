// SPDX-License-Identifier: GPL-2.0-or-later
// VideoEncoder for WebM: the libvpx encoder's frames handed to the libmatroska writer, their
// retrace periods turned into the file's milliseconds.
#include "platform/video/i_webm_video.h"

#include <string>
#include <utility>

#include "platform/video/i_vp9_encoder.h"
#include "platform/video/i_webm_writer.h"

namespace platform {
namespace {

// `periods` retrace periods in whole milliseconds, the nearest (halves up).
std::int64_t Milliseconds(std::int64_t periods) {
  constexpr std::int64_t numerator = std::int64_t{RETRACE_PERIOD_NUMERATOR} * 1000;
  return (periods * numerator + RETRACE_PERIOD_DENOMINATOR / 2) / RETRACE_PERIOD_DENOMINATOR;
}

// The track of `settings`' frames: shown 5:6, each frame one retrace period long.
WebmTrack TrackOf(const VideoSettings& settings) {
  WebmTrack track;
  track.width = settings.width;
  track.height = settings.height;
  track.displayWidth =
      (settings.width * PIXEL_ASPECT_WIDTH + PIXEL_ASPECT_HEIGHT / 2) / PIXEL_ASPECT_HEIGHT;
  track.displayHeight = settings.height;
  track.frameNanoseconds =
      std::uint64_t{1'000'000'000} * RETRACE_PERIOD_NUMERATOR / RETRACE_PERIOD_DENOMINATOR;
  return track;
}

class WebmVideo final : public VideoEncoder {
 public:
  WebmVideo(std::unique_ptr<Vp9Encoder> encoder, std::unique_ptr<WebmWriter> writer)
      : encoder_(std::move(encoder)), writer_(std::move(writer)) {}

  Status AddFrame(std::span<const std::uint8_t> rgb) override {
    return encoder_->Encode(rgb, write_);
  }
  Status Finish() override {
    if (Status drained = encoder_->Drain(write_); !drained) return drained;
    return writer_->Finish(written_ ? Milliseconds(lastPeriod_) + Milliseconds(1) : 0);
  }

 private:
  std::unique_ptr<Vp9Encoder> encoder_;
  std::unique_ptr<WebmWriter> writer_;
  bool written_ = false;
  std::int64_t lastPeriod_ = 0;
  Vp9FrameHandler write_ = [this](const Vp9Frame& frame) {
    written_ = true;
    lastPeriod_ = frame.period;
    return writer_->AddFrame(frame.bytes, Milliseconds(frame.period), frame.keyframe);
  };
};

}  // namespace

Result<std::unique_ptr<VideoEncoder>> OpenWebmVideo(int fd, const VideoSettings& settings) {
  if (settings.container != VideoContainer::Webm) return Failure{"this writer makes only WebM"};
  auto encoder = OpenVp9Encoder(settings.width, settings.height);
  if (!encoder) return Failure{encoder.Why()};
  auto writer = OpenWebmWriter(fd, TrackOf(settings));
  if (!writer) return Failure{writer.Why()};
  return std::unique_ptr<VideoEncoder>(
      std::make_unique<WebmVideo>(std::move(*encoder), std::move(*writer)));
}

}  // namespace platform
