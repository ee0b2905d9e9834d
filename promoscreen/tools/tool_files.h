// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The files that promoscreen's tools read and change: a promoscreen executable and a message
// file, each read only up to the size it can have.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/atomic_file/i_new_file.h"
#include "platform/file_services/read_whole_file.h"
#include "platform/host_files/i_host_paths.h"
#include "platform/result.h"
#include "promoscreen/text_block.h"
#include "promoscreen/tools/message_encoding.h"

namespace promoscreen {

// A promoscreen executable is a regular file of at most MAX_EXECUTABLE_SIZE bytes.
constexpr platform::ReadLimit EXECUTABLE_LIMIT{
    MAX_EXECUTABLE_SIZE, ": larger than 64 MiB, so not a promoscreen executable"};

// The promoscreen installed beside the running tool.
platform::Result<std::string> PromoscreenBesideThisTool();

// The tools' default executable: the promoscreen that a shell runs (the first one on PATH, as
// platform/host_files/i_search_path.h finds it), else the one beside the running tool. `note`
// says which one was taken when it is not the one beside the tool, else it is empty. `opened` is
// the one found on PATH as it was opened and checked there, to be read (or replaced) from that
// descriptor; without it the program is opened by its path.
struct ChosenPromoscreen {
  std::string path;
  std::string note;
  std::optional<platform::OpenedHostFile> opened;
};
platform::Result<ChosenPromoscreen> DefaultPromoscreen();

// Whether `bytes`, read from `path`, are an intact promoscreen; why not, naming the file.
platform::Status CheckIntactPromoscreen(const std::string& path,
                                        std::span<const std::uint8_t> bytes);

// The bytes of the promoscreen at `path` if it is an intact one; read from `opened` when given
// (and taken from it), else opened by its path.
platform::Result<std::vector<std::uint8_t>> ReadIntactPromoscreen(
    const std::string& path, std::optional<platform::OpenedHostFile>* opened = nullptr);

// The message a file holds (one trailing line end dropped; UTF-8 turned into glyph bytes unless
// the file holds them already) if it fits the block. Any readable file will do (a pipe too; run
// as root, only the process's own, such as /dev/stdin: platform/host_files/i_host_paths.h); no
// more is read of it than 5000 characters and one line end can take.
platform::Result<std::string> ReadMessageFile(const std::string& path,
                                              MessageEncoding encoding = MessageEncoding::Utf8);

// A new file that takes the name `path` when committed. Run as root, its folder is reached only
// through links of root's (platform/host_files/i_host_paths.h).
platform::Result<platform::NewFile> CreateToolFile(const std::string& path,
                                                   const platform::NewFileOptions& options = {});

// The folder at `path`, made with its parents when missing, reached as CreateToolFile reaches
// its folder.
platform::Result<platform::Directory> OpenToolDirectory(const std::string& path);

}  // namespace promoscreen
