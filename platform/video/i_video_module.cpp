// SPDX-License-Identifier: GPL-2.0-or-later
// Loading a video module by its full path beside the running executable, once, for good.
#include "platform/video/i_video_module.h"

#include <dlfcn.h>

#include <string>

#include "platform/process/i_own_executable.h"
#include "platform/video/video_module_entry.h"

namespace platform {

namespace {

Result<OpenVideoEntry*> LoadModuleEntry(const VideoModule& module) {
  const auto directory = OwnExecutableDirectory();
  if (!directory) return Failure{"cannot load the video writer: " + directory.Why()};
  const std::string path = *directory + "/" + module.path;
  void* loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!loaded) return Failure{std::string("cannot load the video writer: ") + dlerror()};
  void* entry = dlsym(loaded, module.entry);
  if (!entry) return Failure{std::string("the video writer does not fit: ") + dlerror()};
  return reinterpret_cast<OpenVideoEntry*>(entry);
}

}  // namespace

Result<std::unique_ptr<VideoEncoder>> OpenVideo(const VideoModule& module, int fd,
                                                const VideoSettings& settings) {
  // Loaded at most once each (the loader hands back a module it holds) and never closed: the
  // encoders' code is in the module.
  const Result<OpenVideoEntry*> entry = LoadModuleEntry(module);
  if (!entry) return Failure{entry.Why()};
  Result<std::unique_ptr<VideoEncoder>> opened = Failure{"the video writer gave no answer"};
  (*entry)(fd, settings, opened);
  return opened;
}

}  // namespace platform
