// SPDX-License-Identifier: GPL-2.0-or-later
// The libvpx backend of Vp9Encoder: frames split into green, blue and red planes (VP9's Y, U
// and V for RGB), encoded losslessly in real time on two threads with no frames held back.
#include "platform/video/i_vp9_encoder.h"

#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/video/video_format.h"

namespace platform {
namespace {

// Two threads on every machine: the same bytes from the same frames wherever they are made,
// and memory that does not grow with the processors.
constexpr unsigned VIDEO_THREADS = 2;
// About 2 s of CPU per second of video at scale 4; the slower settings save a third of the
// size for five times the time.
constexpr int CPU_USED = 6;
// No frames blended together to denoise the pictures referred to.
constexpr int NO_NOISE_FILTER_FRAMES = 0;
constexpr int NOISE_FILTER_STRENGTH = 3;
// No level to keep to.
constexpr int ANY_LEVEL = 255;

class LibvpxEncoder final : public Vp9Encoder {
 public:
  LibvpxEncoder(unsigned width, unsigned height) : width_(width), height_(height) {}
  ~LibvpxEncoder() override {
    if (open_) vpx_codec_destroy(&codec_);
  }
  LibvpxEncoder(const LibvpxEncoder&) = delete;
  LibvpxEncoder& operator=(const LibvpxEncoder&) = delete;

  Status Open();
  Status Encode(std::span<const std::uint8_t> rgb, const Vp9FrameHandler& handle) override;
  Status Drain(const Vp9FrameHandler& handle) override { return Send(nullptr, handle); }

 private:
  Status Failed(const std::string& what);
  Status Control(int id, int value);
  void SplitPlanes(std::span<const std::uint8_t> rgb);
  Status Send(const vpx_image_t* image, const Vp9FrameHandler& handle);

  unsigned width_;
  unsigned height_;
  vpx_codec_ctx_t codec_{};
  bool open_ = false;
  std::vector<std::uint8_t> planes_;
  vpx_image_t image_{};
  std::int64_t nextPeriod_ = 0;
};

Status LibvpxEncoder::Failed(const std::string& what) {
  std::string why = what + ": " + vpx_codec_error(&codec_);
  if (const char* detail = vpx_codec_error_detail(&codec_)) why += std::string(" (") + detail + ")";
  return Failure{why};
}

Status LibvpxEncoder::Control(int id, int value) {
  if (vpx_codec_control_(&codec_, id, value) != VPX_CODEC_OK) return Failed("libvpx-vp9 failed");
  return Done{};
}

Status LibvpxEncoder::Open() {
  vpx_codec_iface_t* vp9 = vpx_codec_vp9_cx();
  vpx_codec_enc_cfg_t config{};
  if (vpx_codec_enc_config_default(vp9, &config, 0) != VPX_CODEC_OK)
    return Failure{"libvpx-vp9 has no default settings"};
  config.g_w = width_;
  config.g_h = height_;
  config.g_timebase = {RETRACE_PERIOD_NUMERATOR, RETRACE_PERIOD_DENOMINATOR};
  config.g_threads = VIDEO_THREADS;
  config.g_profile = 1;  // 4:4:4
  config.g_pass = VPX_RC_ONE_PASS;
  // No frames held back to look ahead at: about 130 MB less at scale 4.
  config.g_lag_in_frames = 0;
  config.rc_min_quantizer = 0;  // lossless
  config.rc_max_quantizer = 0;
  if (vpx_codec_enc_init(&codec_, vp9, &config, 0) != VPX_CODEC_OK)
    return Failed("libvpx-vp9 cannot take " + std::to_string(width_) + "x" +
                  std::to_string(height_) + " frames");
  open_ = true;
  const std::pair<int, int> controls[] = {
      {VP8E_SET_CPUUSED, CPU_USED},
      {VP8E_SET_ARNR_MAXFRAMES, NO_NOISE_FILTER_FRAMES},
      {VP8E_SET_ARNR_STRENGTH, NOISE_FILTER_STRENGTH},
      {VP8E_SET_STATIC_THRESHOLD, 0},
      {VP9E_SET_LOSSLESS, 1},
      {VP9E_SET_COLOR_SPACE, VPX_CS_SRGB},
      {VP9E_SET_COLOR_RANGE, VPX_CR_FULL_RANGE},
      {VP9E_SET_TARGET_LEVEL, ANY_LEVEL},
      {VP9E_SET_ROW_MT, 1},
  };
  for (const auto& [id, value] : controls) {
    if (Status set = Control(id, value); !set) return set;
  }
  const std::size_t plane = std::size_t{width_} * height_;
  planes_.resize(plane * 3);
  vpx_img_wrap(&image_, VPX_IMG_FMT_I444, width_, height_, 1, planes_.data());
  image_.cs = VPX_CS_SRGB;
  image_.range = VPX_CR_FULL_RANGE;
  return Done{};
}

void LibvpxEncoder::SplitPlanes(std::span<const std::uint8_t> rgb) {
  std::uint8_t* green = image_.planes[VPX_PLANE_Y];
  std::uint8_t* blue = image_.planes[VPX_PLANE_U];
  std::uint8_t* red = image_.planes[VPX_PLANE_V];
  const std::size_t pixels = std::size_t{width_} * height_;
  for (std::size_t i = 0; i < pixels; ++i) {
    red[i] = rgb[3 * i];
    green[i] = rgb[3 * i + 1];
    blue[i] = rgb[3 * i + 2];
  }
}

Status LibvpxEncoder::Send(const vpx_image_t* image, const Vp9FrameHandler& handle) {
  const vpx_codec_pts_t period = image != nullptr ? nextPeriod_++ : 0;
  if (vpx_codec_encode(&codec_, image, period, 1, 0, VPX_DL_REALTIME) != VPX_CODEC_OK)
    return Failed("libvpx-vp9 failed");
  vpx_codec_iter_t at = nullptr;
  while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&codec_, &at)) {
    if (packet->kind != VPX_CODEC_CX_FRAME_PKT) continue;
    const auto& frame = packet->data.frame;
    const Vp9Frame compressed{{static_cast<const std::uint8_t*>(frame.buf), frame.sz},
                              frame.pts,
                              (frame.flags & VPX_FRAME_IS_KEY) != 0};
    if (Status handled = handle(compressed); !handled) return handled;
  }
  return Done{};
}

Status LibvpxEncoder::Encode(std::span<const std::uint8_t> rgb, const Vp9FrameHandler& handle) {
  if (rgb.size() != std::size_t{width_} * height_ * 3) return Failure{"a frame of the wrong size"};
  SplitPlanes(rgb);
  return Send(&image_, handle);
}

}  // namespace

Result<std::unique_ptr<Vp9Encoder>> OpenVp9Encoder(unsigned width, unsigned height) {
  auto encoder = std::make_unique<LibvpxEncoder>(width, height);
  if (Status opened = encoder->Open(); !opened) return Failure{opened.Why()};
  return std::unique_ptr<Vp9Encoder>(std::move(encoder));
}

}  // namespace platform
