// SPDX-License-Identifier: GPL-2.0-or-later
// The two outputs of promoscreen-render over the platform's PNG writer and video encoder.
#include "promoscreen/tools/render_outputs.h"

#include <cstdio>
#include <vector>

#include "platform/atomic_file/i_new_file.h"
#include "platform/png/i_png_frames.h"
#include "platform/video/i_video_module.h"
#include "platform/video/rgb_frame.h"
#include "promoscreen/tools/tool_files.h"
#include "promoscreen/tools/video_module.h"

namespace promoscreen {
namespace {

using platform::Failure;
using platform::Status;

// Writes rendered frames either as numbered pictures or as one animation, behind the common
// FrameOutput interface. OpenPngFrames and OpenVideoFile check the request and build the matching
// output; the caller then passes frames to Take in order and ends with Finish. The animation's
// file is committed only in Finish, after the encoder has completed its stream.
constexpr int PNG_COMPRESSION = 1;

// BBS_VIDEO_MODULE and BBS_WEBM_MODULE: where the modules lie relative to the renderer, as
// installed and in the build tree alike. A WebM is written without FFmpeg's libraries.
constexpr platform::VideoModule VIDEO_MODULE{BBS_VIDEO_MODULE, VIDEO_MODULE_ENTRY};
constexpr platform::VideoModule WEBM_MODULE{BBS_WEBM_MODULE, WEBM_MODULE_ENTRY};

const platform::VideoModule& ModuleFor(platform::VideoContainer container) {
  return container == platform::VideoContainer::Webm ? WEBM_MODULE : VIDEO_MODULE;
}

class PngFrames final : public FrameOutput {
 public:
  // writer_ is built from the member directory_, since the parameter has been moved from by then;
  // directory_ must therefore stay declared before writer_.
  explicit PngFrames(platform::Directory directory)
      : directory_(std::move(directory)), writer_(directory_, PNG_COMPRESSION) {}
  Status Take(unsigned number, const platform::VgaCard& card) override {
    // Write's outcome is not looked at below, so a failed picture is reported by the next Take, or
    // by Finish when no further frame comes.
    if (writer_.Failed()) return writer_.Finish();
    writer_.Write(PngFrameName(number), card);
    return platform::Done{};
  }
  Status Finish() override { return writer_.Finish(); }

 private:
  platform::Directory directory_;
  platform::PngFrameWriter writer_;
};

class VideoFile final : public FrameOutput {
 public:
  // The frame buffer is sized once for the scale and reused by each Take. Open must succeed before
  // the first Take, because encoder_ is null until then.
  VideoFile(std::string path, platform::NewFile file, unsigned scale)
      : path_(std::move(path)),
        file_(std::move(file)),
        scale_(scale),
        rgb_(platform::ExpandedFrameSize(scale)) {}
  Status Open(const platform::VideoSettings& settings) {
    auto encoder = platform::OpenVideo(ModuleFor(settings.container), file_.Descriptor(), settings);
    if (!encoder) return Failure{encoder.Why()};
    encoder_ = std::move(*encoder);
    return platform::Done{};
  }
  // The frame number goes unused: a frame's place in the animation comes from the order of the
  // calls.
  Status Take(unsigned, const platform::VgaCard& card) override {
    platform::ExpandFrame(card, scale_, rgb_);
    return Named(encoder_->AddFrame(rgb_));
  }
  Status Finish() override {
    // A failed finish returns before Commit, so the file does not get its final name. On success
    // the encoder is released first, and no Take may follow because encoder_ is then null.
    if (Status finished = encoder_->Finish(); !finished) return Named(finished);
    encoder_.reset();
    return file_.Commit(platform::NewFile::Flush::ToDisk);
  }

 private:
  Status Named(const Status& status) const {
    if (status) return status;
    return Failure{path_ + ": " + status.Why()};
  }

  std::string path_;
  platform::NewFile file_;
  unsigned scale_;
  std::vector<std::uint8_t> rgb_;
  // Declared after file_ and so destroyed before it: the encoder was given that file's descriptor.
  std::unique_ptr<platform::VideoEncoder> encoder_;
};

}  // namespace

// Five digits, zero-padded, and more from frame 100000 on, as printf's %05u (and FFmpeg's
// frame-%05d.png pattern) spell them.
std::string PngFrameName(unsigned frame) {
  // Room for any 32-bit number: 6 characters of prefix, up to 10 digits, 4 of suffix and the
  // terminator make 21.
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05u.png", frame);
  return name;
}

platform::Result<std::unique_ptr<FrameOutput>> OpenPngFrames(const std::string& directory) {
  auto opened = OpenToolDirectory(directory);
  if (!opened) return Failure{opened.Why()};
  return std::unique_ptr<FrameOutput>(std::make_unique<PngFrames>(std::move(*opened)));
}

platform::Result<std::unique_ptr<FrameOutput>> OpenVideoFile(const std::string& file,
                                                             std::optional<unsigned> scale) {
  const auto container = platform::ContainerOfFile(file);
  if (!container) return Failure{container.Why()};
  // Only a missing scale takes the default; an explicit 0 stays 0 and is refused next. The check
  // comes before CreateToolFile, so an impossible scale creates no file, and before k multiplies
  // the picture's size.
  const unsigned k = scale.value_or(platform::DefaultScale(*container));
  if (k < 1 || k > platform::MAX_VIDEO_SCALE)
    return Failure{"--scale " + std::to_string(k) + " is impossible: the enlargement is 1 to " +
                   std::to_string(platform::MAX_VIDEO_SCALE)};
  auto created = CreateToolFile(file);
  if (!created) return Failure{created.Why()};
  auto video = std::make_unique<VideoFile>(file, std::move(*created), k);
  const platform::VideoSettings settings{*container, platform::SCREEN_WIDTH * k,
                                         platform::SCREEN_HEIGHT * k};
  if (Status opened = video->Open(settings); !opened) return Failure{file + ": " + opened.Why()};
  return std::unique_ptr<FrameOutput>(std::move(video));
}

}  // namespace promoscreen
