// SPDX-License-Identifier: GPL-2.0-or-later
// A preview's DOS services: the inner DOS reads, the caller's output takes the bulletin.
#include "platform/dos/preview_dos.h"

#include <utility>

#include "platform/dos/dos_path.h"
#include "platform/run_time_error/run_time_error.h"

namespace platform {
namespace {

using run_time_error_number::ACCESS_DENIED;
using run_time_error_number::BAD_FILE_NAME;

// The handle of the output: never a descriptor of the inner DOS.
constexpr FileHandle OUTPUT_HANDLE = -2;
constexpr std::string_view OUTPUT_NAME = "standard output";
constexpr std::string_view OUTPUT_PREFIX = "standard output: ";

// Reading calls go to the inner DOS, while CreateFile hands out OUTPUT_HANDLE without creating
// anything, and Write passes the bytes for that handle to output_. Handles from OpenForReading
// belong to the inner DOS, so Close must tell the two kinds apart.
class PreviewDos final : public Dos {
 public:
  PreviewDos(std::unique_ptr<Dos> inner, std::optional<DosDate> day, PreviewOutput output)
      : inner_(std::move(inner)), day_(day), output_(std::move(output)) {}

  std::string CommandTail() override { return inner_->CommandTail(); }
  // A given day replaces the inner date at each reading, and the inner DOS is then not asked.
  DosDate GetDate() override { return day_ ? *day_ : inner_->GetDate(); }
  bool FindFirstOrdinaryFile(std::string_view name) override {
    return inner_->FindFirstOrdinaryFile(name);
  }
  FileHandle OpenForReading(std::string_view name) override { return inner_->OpenForReading(name); }
  std::size_t Read(FileHandle handle, std::span<std::uint8_t> buffer) override {
    return inner_->Read(handle, buffer);
  }

  // Only the form of the name is checked here, not whether its directory exists. Every call
  // returns the same handle, so bulletins created one after another run on in the same output.
  FileHandle CreateFile(std::string_view name) override {
    const DosPath path = ParseDosPath(name);
    if (path.endsWithSeparator || path.components.empty()) throw RunTimeError{BAD_FILE_NAME};
    // The result is dropped because NUL gets no special treatment: its bytes go to the output as
    // well.
    WritesToNulDevice(path.components.back());  // the other devices are refused as in a run
    return OUTPUT_HANDLE;
  }
  void Write(FileHandle handle, std::string_view bytes) override {
    if (handle != OUTPUT_HANDLE) throw RunTimeError{ACCESS_DENIED};
    if (const Status written = output_(bytes); !written) {
      RunTimeError failed(ACCESS_DENIED);
      // The failure is pinned on the output, since the file name given to CreateFile was never
      // opened.
      failed.subject = OUTPUT_NAME;
      failed.systemText = written.Why();
      // The subject already names the output, so "standard output: no space" is cut to "no space"
      // to avoid saying it twice.
      if (failed.systemText.starts_with(OUTPUT_PREFIX))
        failed.systemText.erase(0, OUTPUT_PREFIX.size());
      throw failed;
    }
  }
  void Close(FileHandle handle) override {
    // The output has nothing to release and stays usable, so closing its handle again does no
    // harm.
    if (handle != OUTPUT_HANDLE) inner_->Close(handle);
  }

  // The bulletin's directory is never entered: the preview touches no folder.
  void SelectDrive(int drive) override { inner_->SelectDrive(drive); }
  int CurrentDrive() override { return inner_->CurrentDrive(); }
  std::string CurrentDirectory() override { return inner_->CurrentDirectory(); }
  // Any path is accepted, even a missing one. Relative names therefore go on being resolved from
  // the directory the inner DOS was in.
  void ChangeDirectory(std::string_view /*path*/) override {}
  std::string HostNameOf(std::string_view name) override { return inner_->HostNameOf(name); }

 private:
  std::unique_ptr<Dos> inner_;
  std::optional<DosDate> day_;
  PreviewOutput output_;
};

}  // namespace

// The inner DOS must not be null, as the calls passed on to it do not check. The preview owns it
// from here on.
std::unique_ptr<Dos> MakePreviewDos(std::unique_ptr<Dos> inner, std::optional<DosDate> day,
                                    PreviewOutput output) {
  return std::make_unique<PreviewDos>(std::move(inner), day, std::move(output));
}

}  // namespace platform
