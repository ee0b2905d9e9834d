// SPDX-License-Identifier: GPL-2.0-or-later
// The replies among a terminal's input, by the forms of ECMA-48 control sequences and strings.
#include "platform/terminal_link/terminal_replies.h"

#include <charconv>
#include <optional>

namespace platform {
namespace {

constexpr char ESC = '\x1B';
constexpr std::size_t LONGEST_REPLY = 512;  // a longer "reply" is typing

enum class Scan { Unfinished, Key, Reply };

struct Scanned {
  Scan scan = Scan::Key;
  std::size_t length = 1;
  std::optional<TerminalReply> reply;
};

std::optional<TerminalReply> CsiReply(char marker, std::string_view parameters, char final) {
  if (final == 'c' && marker == '?')
    return TerminalReply{ReplyKind::DeviceAttributes, std::string(parameters)};
  if (final == 'c' && marker == '>')
    return TerminalReply{ReplyKind::SecondaryDeviceAttributes, std::string(parameters)};
  if (final == 'c' && marker == '<')
    return TerminalReply{ReplyKind::CtermDeviceAttributes, std::string(parameters)};
  if (marker != '\0') return std::nullopt;
  if (final == 'n' && (parameters == "0" || parameters == "3"))
    return TerminalReply{ReplyKind::StatusReport, std::string(parameters)};
  if (final == 't' && parameters.starts_with("4;"))
    return TerminalReply{ReplyKind::TextAreaPixels, std::string(parameters.substr(2))};
  return std::nullopt;
}

// ESC [ (marker) parameters (intermediates) final.
Scanned ScanCsi(std::string_view text) {
  std::size_t i = 2;
  char marker = '\0';
  if (i < text.size() && (text[i] == '?' || text[i] == '>' || text[i] == '<')) marker = text[i++];
  const std::size_t start = i;
  while (i < text.size() && text[i] >= 0x30 && text[i] <= 0x3F) ++i;
  const std::size_t end = i;
  while (i < text.size() && text[i] >= 0x20 && text[i] <= 0x2F) ++i;
  if (i >= text.size()) return {text.size() > LONGEST_REPLY ? Scan::Key : Scan::Unfinished, 1, {}};
  if (text[i] < 0x40 || text[i] > 0x7E) return {Scan::Key, 1, {}};
  auto reply = end == i ? CsiReply(marker, text.substr(start, end - start), text[i]) : std::nullopt;
  // A sequence that is no reply is a key of its own (an arrow, a function key): all of it.
  return {reply ? Scan::Reply : Scan::Key, i + 1, std::move(reply)};
}

// ESC P ... ESC \, a device control string.
Scanned ScanDcs(std::string_view text) {
  const std::size_t st = text.find("\x1B\\", 2);
  if (st == std::string_view::npos)
    return {text.size() > LONGEST_REPLY ? Scan::Key : Scan::Unfinished, 1, {}};
  const std::string_view body = text.substr(2, st - 2);
  if (body.starts_with(">|"))
    return {Scan::Reply, st + 2, TerminalReply{ReplyKind::Version, std::string(body.substr(2))}};
  return {Scan::Reply, st + 2, TerminalReply{ReplyKind::OtherControlString, std::string(body)}};
}

Scanned ScanAt(std::string_view text) {
  if (text[0] != ESC) return {Scan::Key, 1, {}};
  if (text.size() < 2) return {Scan::Unfinished, 1, {}};
  if (text[1] == '[') return ScanCsi(text);
  if (text[1] == 'P') return ScanDcs(text);
  return {Scan::Key, 1, {}};
}

}  // namespace

std::size_t ReplySplitter::Split(SplitInput& out) {
  std::size_t at = 0;
  while (at < pending_.size()) {
    const Scanned scanned = ScanAt(std::string_view(pending_).substr(at));
    if (scanned.scan == Scan::Unfinished) break;
    if (scanned.reply) {
      out.replies.push_back(*scanned.reply);
    } else {
      out.keys.append(pending_, at, scanned.length);
    }
    at += scanned.length;
  }
  pending_.erase(0, at);
  return at;
}

SplitInput ReplySplitter::Feed(std::string_view bytes, LinkTime now) {
  SplitInput out;
  if (bytes.empty()) return out;
  const bool waited = !pending_.empty();
  pending_.append(bytes);
  // A sequence left unfinished waits from now, unless it is the one that waited before.
  if (Split(out) > 0 || !waited) pendingSince_ = now;
  return out;
}

SplitInput ReplySplitter::Expire(LinkTime now) {
  SplitInput out;
  if (pending_.empty() || now < pendingSince_ + KEY_ESCAPE_WAIT) return out;
  out.keys += pending_[0];  // the escape was a key; what follows it is split anew
  pending_.erase(0, 1);
  Split(out);
  pendingSince_ = now;
  return out;
}

std::vector<int> ReplyNumbers(std::string_view parameters) {
  std::vector<int> numbers;
  while (true) {
    const std::size_t semicolon = parameters.find(';');
    const std::string_view part = parameters.substr(0, semicolon);
    int value = -1;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    numbers.push_back(error == std::errc() && end == part.data() + part.size() ? value : -1);
    if (semicolon == std::string_view::npos) return numbers;
    parameters.remove_prefix(semicolon + 1);
  }
}

}  // namespace platform
