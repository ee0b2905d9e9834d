// SPDX-License-Identifier: GPL-2.0-or-later
// The libmatroska backend of WebmWriter. libebml reports a failed write by an exception, which
// is caught here and given back as a failure with the system's reason.
#include "platform/video/i_webm_writer.h"

#include <ebml/EbmlHead.h>
#include <ebml/EbmlSubHead.h>
#include <ebml/EbmlVoid.h>
#include <ebml/IOCallback.h>
#include <matroska/KaxBlock.h>
#include <matroska/KaxCluster.h>
#include <matroska/KaxCues.h>
#include <matroska/KaxCuesData.h>
#include <matroska/KaxInfo.h>
#include <matroska/KaxInfoData.h>
#include <matroska/KaxSeekHead.h>
#include <matroska/KaxSegment.h>
#include <matroska/KaxSemantic.h>
#include <matroska/KaxTrackEntryData.h>
#include <matroska/KaxTrackVideo.h>
#include <matroska/KaxTracks.h>
#include <matroska/KaxVersion.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "platform/io/i_posix_io.h"

namespace platform {
namespace {

using namespace libebml;      // NOLINT: the element classes and GetChild of both libraries
using namespace libmatroska;  // NOLINT

// Timestamps in milliseconds.
constexpr std::uint64_t TIMESTAMP_SCALE = 1'000'000;
constexpr std::uint64_t NANOSECONDS_PER_MILLISECOND = 1'000'000;
// Room before the segment's information for the index of its parts, written at the end.
constexpr int SEEK_HEAD_ROOM = 100;
// A cluster ends at the next keyframe, or before that after 5 s or 5 MB.
constexpr std::int64_t CLUSTER_MILLISECONDS = 5000;
constexpr std::size_t CLUSTER_BYTES = 5u << 20;
constexpr std::uint64_t TRACK_NUMBER = 1;

// The file, written through a descriptor; the first failure is kept, and every write after it
// fails too, so that libebml stops.
class FileOutput final : public IOCallback {
 public:
  explicit FileOutput(int fd) : fd_(fd) {}
  uint32 read(void*, size_t) override { return 0; }
  void setFilePointer(int64 offset, seek_mode mode) override {
    const off_t at = lseek(fd_, offset, mode);
    if (at < 0) {
      Keep(errno);
      return;
    }
    position_ = static_cast<std::uint64_t>(at);
  }
  size_t write(const void* buffer, size_t size) override {
    if (error_ != 0) return 0;
    if (!WriteAll(fd_, {static_cast<const char*>(buffer), size})) {
      Keep(errno);
      return 0;
    }
    position_ += size;
    return size;
  }
  uint64 getFilePointer() override { return position_; }
  void close() override {}
  int Error() const { return error_; }

 private:
  void Keep(int error) {
    if (error_ == 0) error_ = error != 0 ? error : EIO;
  }
  int fd_;
  std::uint64_t position_ = 0;
  int error_ = 0;
};

class MatroskaWriter final : public WebmWriter {
 public:
  explicit MatroskaWriter(int fd) : out_(fd) {}
  MatroskaWriter(const MatroskaWriter&) = delete;
  MatroskaWriter& operator=(const MatroskaWriter&) = delete;

  Status Open(const WebmTrack& track);
  Status AddFrame(std::span<const std::uint8_t> bytes, std::int64_t milliseconds,
                  bool keyframe) override;
  Status Finish(std::int64_t milliseconds) override;

 private:
  template <typename Steps>
  Status Attempt(std::string_view what, Steps steps);
  void WriteHeader(const WebmTrack& track);
  void DescribeTrack(const WebmTrack& track);
  void BeginCluster(std::int64_t milliseconds);
  void EndCluster();
  void WriteFrame(std::span<const std::uint8_t> bytes, std::int64_t milliseconds, bool keyframe);
  void WriteEnd(std::int64_t milliseconds);

  FileOutput out_;
  KaxSegment segment_;
  KaxSeekHead seekHead_;
  EbmlVoid seekRoom_;
  KaxCues cues_;
  KaxInfo* info_ = nullptr;
  KaxTrackEntry* track_ = nullptr;
  std::unique_ptr<KaxCluster> cluster_;
  KaxSimpleBlock* clusterKeyframe_ = nullptr;
  std::int64_t clusterStart_ = 0;
  std::size_t clusterBytes_ = 0;
};

// Runs libebml's steps; a failed write comes back with its reason, anything else that it
// throws with its message.
template <typename Steps>
Status MatroskaWriter::Attempt(std::string_view what, Steps steps) {
  std::string detail;
  try {
    steps();
    if (out_.Error() == 0) return Done{};
  } catch (const std::bad_alloc&) {
    detail = "out of memory";
  } catch (const std::exception& error) {
    detail = error.what();
  }
  if (out_.Error() != 0) detail = std::strerror(out_.Error());
  return Failure{std::string(what) + ": " + detail};
}

void MatroskaWriter::DescribeTrack(const WebmTrack& track) {
  auto& tracks = GetChild<KaxTracks>(segment_);
  track_ = &GetChild<KaxTrackEntry>(tracks);
  track_->SetGlobalTimecodeScale(TIMESTAMP_SCALE);
  GetChild<KaxTrackNumber>(*track_).SetValue(TRACK_NUMBER);
  GetChild<KaxTrackUID>(*track_).SetValue(TRACK_NUMBER);
  GetChild<KaxTrackType>(*track_).SetValue(MATROSKA_TRACK_TYPE_VIDEO);
  GetChild<KaxCodecID>(*track_).SetValue("V_VP9");
  GetChild<KaxTrackFlagLacing>(*track_).SetValue(0);
  GetChild<KaxTrackLanguage>(*track_).SetValue("und");
  GetChild<KaxTrackDefaultDuration>(*track_).SetValue(track.frameNanoseconds);
  auto& video = GetChild<KaxTrackVideo>(*track_);
  GetChild<KaxVideoPixelWidth>(video).SetValue(track.width);
  GetChild<KaxVideoPixelHeight>(video).SetValue(track.height);
  GetChild<KaxVideoDisplayWidth>(video).SetValue(track.displayWidth);
  GetChild<KaxVideoDisplayHeight>(video).SetValue(track.displayHeight);
  // Green, blue and red as they are, in full range: decoders give back the exact pixels.
  auto& colour = GetChild<KaxVideoColour>(video);
  GetChild<KaxVideoColourMatrix>(colour).SetValue(MATROSKA_VIDEO_MATRIXCOEFFICIENTS_IDENTITY);
  GetChild<KaxVideoColourRange>(colour).SetValue(MATROSKA_VIDEO_RANGE_FULL_RANGE);
  tracks.Render(out_);
  seekHead_.IndexThis(tracks, segment_);
}

void MatroskaWriter::WriteHeader(const WebmTrack& track) {
  EbmlHead head;
  GetChild<EDocType>(head).SetValue("webm");
  GetChild<EDocTypeVersion>(head).SetValue(2);
  GetChild<EDocTypeReadVersion>(head).SetValue(2);
  head.Render(out_, true);
  // The segment's size, and the index of its parts, are written when it is complete.
  segment_.WriteHead(out_, 8);
  seekRoom_.SetSize(SEEK_HEAD_ROOM);
  seekRoom_.Render(out_);
  info_ = &GetChild<KaxInfo>(segment_);
  GetChild<KaxTimecodeScale>(*info_).SetValue(TIMESTAMP_SCALE);
  auto& duration = GetChild<KaxDuration>(*info_);
  duration.SetPrecision(EbmlFloat::FLOAT_64);  // the same size when it is written again
  duration.SetValue(0);
  const std::string application =
      "libebml v" + EbmlCodeVersion + " + libmatroska v" + KaxCodeVersion;
  GetChild<KaxMuxingApp>(*info_).SetValueUTF8(application);
  GetChild<KaxWritingApp>(*info_).SetValueUTF8(application);
  info_->Render(out_, true);
  seekHead_.IndexThis(*info_, segment_);
  DescribeTrack(track);
  cues_.SetGlobalTimecodeScale(TIMESTAMP_SCALE);
}

Status MatroskaWriter::Open(const WebmTrack& track) {
  return Attempt("cannot begin the file", [&] { WriteHeader(track); });
}

void MatroskaWriter::BeginCluster(std::int64_t milliseconds) {
  cluster_ = std::make_unique<KaxCluster>();
  cluster_->SetParent(segment_);
  cluster_->InitTimecode(static_cast<std::uint64_t>(milliseconds), TIMESTAMP_SCALE);
  GetChild<KaxClusterTimecode>(*cluster_);  // ahead of the blocks
  clusterKeyframe_ = nullptr;
  clusterStart_ = milliseconds;
  clusterBytes_ = 0;
}

// Writes the cluster, and a cue at its keyframe; its frames are freed.
void MatroskaWriter::EndCluster() {
  if (!cluster_) return;
  cluster_->Render(out_, cues_);
  if (clusterKeyframe_ != nullptr)
    AddNewChild<KaxCuePoint>(cues_).PositionSet(*clusterKeyframe_, TIMESTAMP_SCALE);
  cluster_.reset();
  clusterKeyframe_ = nullptr;
}

void MatroskaWriter::WriteFrame(std::span<const std::uint8_t> bytes, std::int64_t milliseconds,
                                bool keyframe) {
  if (!cluster_ || keyframe || milliseconds - clusterStart_ >= CLUSTER_MILLISECONDS ||
      clusterBytes_ >= CLUSTER_BYTES) {
    EndCluster();
    BeginCluster(milliseconds);
  }
  // The block frees the copy with the cluster.
  auto* copy = static_cast<binary*>(std::malloc(bytes.size()));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, bytes.data(), bytes.size());
  auto* buffer = new SimpleDataBuffer(copy, static_cast<uint32>(bytes.size()), 0);
  auto& block = AddNewChild<KaxSimpleBlock>(*cluster_);
  block.SetParent(*cluster_);
  block.AddFrame(*track_, static_cast<std::uint64_t>(milliseconds) * NANOSECONDS_PER_MILLISECOND,
                 *buffer, LACING_NONE);
  block.SetKeyframe(keyframe);
  if (keyframe && clusterKeyframe_ == nullptr) clusterKeyframe_ = &block;
  clusterBytes_ += bytes.size();
}

Status MatroskaWriter::AddFrame(std::span<const std::uint8_t> bytes, std::int64_t milliseconds,
                                bool keyframe) {
  return Attempt("cannot write the file", [&] { WriteFrame(bytes, milliseconds, keyframe); });
}

void MatroskaWriter::WriteEnd(std::int64_t milliseconds) {
  EndCluster();
  cues_.Render(out_);
  seekHead_.IndexThis(cues_, segment_);
  const std::uint64_t end = out_.getFilePointer();
  seekRoom_.ReplaceWith(seekHead_, out_, true);
  GetChild<KaxDuration>(*info_).SetValue(static_cast<double>(milliseconds));
  out_.setFilePointer(static_cast<int64>(info_->GetElementPosition()), seek_beginning);
  info_->Render(out_, true);
  segment_.ForceSize(end - segment_.GetDataStart());
  segment_.OverwriteHead(out_);
  out_.setFilePointer(static_cast<int64>(end), seek_beginning);
}

Status MatroskaWriter::Finish(std::int64_t milliseconds) {
  return Attempt("cannot complete the file", [&] { WriteEnd(milliseconds); });
}

}  // namespace

Result<std::unique_ptr<WebmWriter>> OpenWebmWriter(int fd, const WebmTrack& track) {
  auto writer = std::make_unique<MatroskaWriter>(fd);
  if (Status opened = writer->Open(track); !opened) return Failure{opened.Why()};
  return std::unique_ptr<WebmWriter>(std::move(writer));
}

}  // namespace platform
