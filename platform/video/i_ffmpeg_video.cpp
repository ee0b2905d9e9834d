// SPDX-License-Identifier: GPL-2.0-or-later
// The FFmpeg backend of VideoEncoder: one stream, written through an AVIOContext on a descriptor.
#include "platform/video/i_ffmpeg_video.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/io/i_posix_io.h"
#include "platform/video/video_module_entry.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace platform {
namespace {

constexpr int IO_BUFFER_SIZE = 1 << 16;
constexpr int VIDEO_THREADS = 2;
constexpr AVRational RETRACE_PERIOD = {RETRACE_PERIOD_NUMERATOR, RETRACE_PERIOD_DENOMINATOR};
constexpr AVRational RETRACE_RATE = {RETRACE_PERIOD_DENOMINATOR, RETRACE_PERIOD_NUMERATOR};
constexpr AVRational PIXEL_ASPECT = {PIXEL_ASPECT_WIDTH, PIXEL_ASPECT_HEIGHT};
// FFmpeg's PNG encoder writes the aspect's numerator as pHYs' pixels per unit along x and the
// denominator along y, the inverse of the pixel's width to height: pixels 5:6 (taller than
// wide) are 6 per unit across and 5 down.
constexpr AVRational PNG_PIXELS_PER_UNIT = {PIXEL_ASPECT_HEIGHT, PIXEL_ASPECT_WIDTH};

// How each container is encoded.
struct Recipe {
  const char* muxer;
  const char* encoder;
  AVPixelFormat pixelFormat;
  AVRational aspect;  // the pixels' aspect as the encoder takes it
};

// A WebM is not made here (i_webm_video.h).
Recipe RecipeFor(VideoContainer container) {
  if (container == VideoContainer::Mp4) return {"mp4", "libx264", AV_PIX_FMT_YUV420P, PIXEL_ASPECT};
  return {"apng", "apng", AV_PIX_FMT_RGB24, PNG_PIXELS_PER_UNIT};
}

// FFmpeg's own error lines are kept, not printed: the last one goes into the failure's reason.
std::mutex logMutex;
std::string lastLogLine;

// Called from inside FFmpeg: no exception may leave it. A line that cannot be kept is lost; the
// failure it belongs to is still reported, by its error code.
void KeepErrorLine(void*, int level, const char* format, va_list arguments) {
  if (level > AV_LOG_ERROR) return;
  char line[512];
  std::vsnprintf(line, sizeof line, format, arguments);
  std::string_view text = line;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  if (text.empty()) return;
  try {
    const std::lock_guard lock(logMutex);
    lastLogLine = text;
  } catch (...) {  // the line is lost
  }
}

std::string TakeLogLine() {
  const std::lock_guard lock(logMutex);
  return std::exchange(lastLogLine, {});
}

std::string Reason(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  const std::string detail = TakeLogLine();
  return detail.empty() ? text : std::string(text) + " (" + detail + ")";
}

Failure Failed(std::string_view what, int code) {
  return Failure{std::string(what) + ": " + Reason(code)};
}

int WriteToDescriptor(void* opaque, std::uint8_t* buffer, int size) {
  const int fd = *static_cast<int*>(opaque);
  if (!WriteAll(fd, {reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size)}))
    return AVERROR(errno);
  return size;
}

std::int64_t SeekDescriptor(void* opaque, std::int64_t offset, int whence) {
  const int fd = *static_cast<int*>(opaque);
  if (whence == AVSEEK_SIZE) {
    struct stat status {};
    return fstat(fd, &status) == 0 ? status.st_size : AVERROR(errno);
  }
  const off_t position = lseek(fd, offset, whence & ~AVSEEK_FORCE);
  return position >= 0 ? position : AVERROR(errno);
}

// A second, reading view of the file being written, at its own offset: what the MP4 muxer opens
// to move the index in front of the frames once they are all written.
struct ReadBack {
  int fd;
  std::int64_t position;
};

int ReadAtPosition(void* opaque, std::uint8_t* buffer, int size) {
  auto& readBack = *static_cast<ReadBack*>(opaque);
  ssize_t got;
  do {
    got = pread(readBack.fd, buffer, static_cast<std::size_t>(size), readBack.position);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return AVERROR(errno);
  if (got == 0) return AVERROR_EOF;
  readBack.position += got;
  return static_cast<int>(got);
}

std::int64_t SeekPosition(void* opaque, std::int64_t offset, int whence) {
  auto& readBack = *static_cast<ReadBack*>(opaque);
  struct stat status {};
  if (fstat(readBack.fd, &status) != 0) return AVERROR(errno);
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
      return status.st_size;
    case SEEK_SET:
      break;
    case SEEK_CUR:
      offset += readBack.position;
      break;
    case SEEK_END:
      offset += status.st_size;
      break;
    default:
      return AVERROR(EINVAL);
  }
  if (offset < 0) return AVERROR(EINVAL);
  readBack.position = offset;
  return offset;
}

// The muxer's way to open a file besides its output: only the output again, for reading.
int OpenReadBack(AVFormatContext* format, AVIOContext** pb, const char*, int flags,
                 AVDictionary**) {
  if ((flags & AVIO_FLAG_WRITE) != 0) return AVERROR(ENOSYS);
  const int fd = *static_cast<int*>(format->opaque);
  // An output open for writing only cannot be read back: the muxer then fails the file
  // instead of moving unread bytes.
  const int access = fcntl(fd, F_GETFL);
  if (access < 0) return AVERROR(errno);
  if ((access & O_ACCMODE) != O_RDWR) return AVERROR(EBADF);
  std::unique_ptr<ReadBack> readBack;
  try {
    readBack = std::make_unique<ReadBack>(ReadBack{fd, 0});
  } catch (const std::bad_alloc&) {
    return AVERROR(ENOMEM);
  }
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(IO_BUFFER_SIZE));
  *pb = buffer != nullptr ? avio_alloc_context(buffer, IO_BUFFER_SIZE, 0, readBack.get(),
                                               ReadAtPosition, nullptr, SeekPosition)
                          : nullptr;
  if (*pb == nullptr) {
    av_free(buffer);
    return AVERROR(ENOMEM);
  }
  // The context holds it now, until CloseReadBack.
  static_cast<void>(readBack.release());
  return 0;
}

int CloseReadBack(AVFormatContext*, AVIOContext* pb) {
  const std::unique_ptr<ReadBack> readBack(static_cast<ReadBack*>(pb->opaque));
  av_freep(&pb->buffer);
  avio_context_free(&pb);
  return 0;
}

class FfmpegVideo final : public VideoEncoder {
 public:
  FfmpegVideo(int fd, const VideoSettings& settings)
      : fd_(fd), settings_(settings), recipe_(RecipeFor(settings.container)) {}
  ~FfmpegVideo() override;
  FfmpegVideo(const FfmpegVideo&) = delete;
  FfmpegVideo& operator=(const FfmpegVideo&) = delete;

  Status Open();
  Status AddFrame(std::span<const std::uint8_t> rgb) override;
  Status Finish() override;

 private:
  Status OpenEncoder();
  Status OpenContainer();
  Status Convert(std::span<const std::uint8_t> rgb);
  Status Send(const AVFrame* frame);

  int fd_;
  VideoSettings settings_;
  Recipe recipe_;
  std::int64_t nextPts_ = 0;
  AVCodecContext* codec_ = nullptr;
  AVFormatContext* format_ = nullptr;
  AVIOContext* io_ = nullptr;
  AVStream* stream_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* convert_ = nullptr;
};

FfmpegVideo::~FfmpegVideo() {
  sws_freeContext(convert_);
  av_packet_free(&packet_);
  av_frame_free(&frame_);
  avcodec_free_context(&codec_);
  if (format_ != nullptr) avformat_free_context(format_);
  if (io_ != nullptr) {
    av_freep(&io_->buffer);
    avio_context_free(&io_);
  }
}

Status FfmpegVideo::OpenEncoder() {
  const AVCodec* encoder = avcodec_find_encoder_by_name(recipe_.encoder);
  if (encoder == nullptr)
    return Failure{std::string("FFmpeg has no ") + recipe_.encoder + " encoder"};
  codec_ = avcodec_alloc_context3(encoder);
  if (codec_ == nullptr) return Failure{"out of memory"};
  codec_->width = static_cast<int>(settings_.width);
  codec_->height = static_cast<int>(settings_.height);
  codec_->pix_fmt = recipe_.pixelFormat;
  codec_->time_base = RETRACE_PERIOD;
  codec_->framerate = RETRACE_RATE;
  codec_->sample_aspect_ratio = recipe_.aspect;
  // Two threads on every machine: the same bytes from the same frames wherever they are made,
  // and memory that does not grow with the processors.
  codec_->thread_count = VIDEO_THREADS;
  AVDictionary* options = nullptr;
  if (settings_.container == VideoContainer::Mp4) {
    codec_->colorspace = AVCOL_SPC_BT709;
    codec_->color_primaries = AVCOL_PRI_BT709;
    codec_->color_trc = AVCOL_TRC_BT709;
    codec_->color_range = AVCOL_RANGE_MPEG;
    av_dict_set(&options, "crf", "18", 0);
    // Five frames looked ahead at for the rate control, not forty, and none more for the
    // threads: about 130 MB less at scale 4, and a file 3 % smaller in the intro.
    av_dict_set(&options, "rc-lookahead", "5", 0);
    av_dict_set(&options, "sync-lookahead", "0", 0);
  } else {
    codec_->compression_level = 3;  // twice as fast as zlib's default, 40 % larger
  }
  if (std::string_view(recipe_.muxer) != "apng") codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  const int opened = avcodec_open2(codec_, encoder, &options);
  av_dict_free(&options);
  if (opened < 0)
    return Failed(std::string(recipe_.encoder) + " cannot take " + std::to_string(settings_.width) +
                      "x" + std::to_string(settings_.height) + " frames",
                  opened);
  return Done{};
}

Status FfmpegVideo::OpenContainer() {
  int result = avformat_alloc_output_context2(&format_, nullptr, recipe_.muxer, nullptr);
  if (result < 0) return Failed(std::string("no ") + recipe_.muxer + " muxer", result);
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(IO_BUFFER_SIZE));
  io_ = buffer != nullptr ? avio_alloc_context(buffer, IO_BUFFER_SIZE, 1, &fd_, nullptr,
                                               WriteToDescriptor, SeekDescriptor)
                          : nullptr;
  if (io_ == nullptr) {
    av_free(buffer);
    return Failure{"out of memory"};
  }
  format_->pb = io_;
  format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  format_->opaque = &fd_;
  format_->io_open = OpenReadBack;
  format_->io_close2 = CloseReadBack;
  stream_ = avformat_new_stream(format_, nullptr);
  if (stream_ == nullptr) return Failure{"out of memory"};
  stream_->time_base = RETRACE_PERIOD;
  stream_->avg_frame_rate = RETRACE_RATE;
  stream_->r_frame_rate = RETRACE_RATE;
  stream_->sample_aspect_ratio = recipe_.aspect;
  result = avcodec_parameters_from_context(stream_->codecpar, codec_);
  if (result < 0) return Failed("cannot describe the stream", result);
  AVDictionary* options = nullptr;
  if (settings_.container == VideoContainer::Apng) av_dict_set(&options, "plays", "0", 0);
  // The index in front of the frames, so that a browser starts playing before the whole file
  // has arrived; the muxer moves it there when the frames are written, reading the file back.
  if (settings_.container == VideoContainer::Mp4)
    av_dict_set(&options, "movflags", "+faststart", 0);
  result = avformat_write_header(format_, &options);
  av_dict_free(&options);
  if (result < 0) return Failed("cannot begin the file", result);
  return Done{};
}

Status FfmpegVideo::Open() {
  if (Status opened = OpenEncoder(); !opened) return opened;
  if (Status opened = OpenContainer(); !opened) return opened;
  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (frame_ == nullptr || packet_ == nullptr) return Failure{"out of memory"};
  frame_->format = recipe_.pixelFormat;
  frame_->width = codec_->width;
  frame_->height = codec_->height;
  frame_->sample_aspect_ratio = recipe_.aspect;
  if (const int result = av_frame_get_buffer(frame_, 0); result < 0)
    return Failed("cannot hold a frame", result);
  if (recipe_.pixelFormat != AV_PIX_FMT_RGB24) {
    convert_ =
        sws_getContext(codec_->width, codec_->height, AV_PIX_FMT_RGB24, codec_->width,
                       codec_->height, recipe_.pixelFormat,
                       SWS_POINT | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
    if (convert_ == nullptr) return Failure{"libswscale cannot convert the frames"};
    if (recipe_.pixelFormat == AV_PIX_FMT_YUV420P) {
      const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
      sws_setColorspaceDetails(convert_, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    }
  }
  return Done{};
}

Status FfmpegVideo::Convert(std::span<const std::uint8_t> rgb) {
  if (rgb.size() != std::size_t{settings_.width} * settings_.height * 3)
    return Failure{"a frame of the wrong size"};
  if (const int result = av_frame_make_writable(frame_); result < 0)
    return Failed("cannot hold a frame", result);
  const int rgbLine = codec_->width * 3;
  if (convert_ == nullptr) {
    av_image_copy_plane(frame_->data[0], frame_->linesize[0], rgb.data(), rgbLine, rgbLine,
                        codec_->height);
    return Done{};
  }
  const std::uint8_t* source[1] = {rgb.data()};
  sws_scale(convert_, source, &rgbLine, 0, codec_->height, frame_->data, frame_->linesize);
  return Done{};
}

// Hands a frame (or, with none, the end) to the encoder and writes what it gives back.
Status FfmpegVideo::Send(const AVFrame* frame) {
  int result = avcodec_send_frame(codec_, frame);
  if (result < 0) return Failed(std::string(recipe_.encoder) + " failed", result);
  for (;;) {
    result = avcodec_receive_packet(codec_, packet_);
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return Done{};
    if (result < 0) return Failed(std::string(recipe_.encoder) + " failed", result);
    av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    result = av_interleaved_write_frame(format_, packet_);
    if (result < 0) return Failed("cannot write the file", result);
  }
}

Status FfmpegVideo::AddFrame(std::span<const std::uint8_t> rgb) {
  if (Status converted = Convert(rgb); !converted) return converted;
  frame_->pts = nextPts_++;
  return Send(frame_);
}

Status FfmpegVideo::Finish() {
  if (Status drained = Send(nullptr); !drained) return drained;
  if (const int result = av_write_trailer(format_); result < 0)
    return Failed("cannot complete the file", result);
  avio_flush(io_);
  if (io_->error < 0) return Failed("cannot write the file", io_->error);
  return Done{};
}

}  // namespace

Result<std::unique_ptr<VideoEncoder>> OpenFfmpegVideo(int fd, const VideoSettings& settings) {
  if (settings.container == VideoContainer::Webm) return Failure{"this writer makes no WebM"};
  av_log_set_level(AV_LOG_ERROR);
  av_log_set_callback(KeepErrorLine);
  TakeLogLine();
  auto video = std::make_unique<FfmpegVideo>(fd, settings);
  if (Status opened = video->Open(); !opened) return Failure{opened.Why()};
  return std::unique_ptr<VideoEncoder>(std::move(video));
}

void OpenFfmpegVideoEntry(int fd, const VideoSettings& settings,
                          Result<std::unique_ptr<VideoEncoder>>& opened) noexcept {
  OpenVideoGuarded<OpenFfmpegVideo>(fd, settings, opened);
}
static_assert(std::is_same_v<decltype(OpenFfmpegVideoEntry), OpenVideoEntry>);

}  // namespace platform
