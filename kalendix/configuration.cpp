// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the thirteen configuration values, byte by byte, with the file's separators and quotes.
#include "kalendix/configuration.h"

#include <algorithm>

#include "kalendix/dos_names.h"

namespace kalendix {

namespace {

// Turns the bytes of the configuration file into strings in the state. readConfiguration opens the
// file and calls readValue once for each entry of CONFIGURATION_VALUES; readValue passes over
// leading blanks and lets the next byte decide between the quoted and the plain reader. They see
// the file only through peek and skip, and a skip has to follow a peek, because peek alone loads
// the next block.
constexpr int BLANK = 0x20;
constexpr int TAB = 0x09;
constexpr int LINE_FEED = 0x0A;
constexpr int CARRIAGE_RETURN = 0x0D;
constexpr int END_OF_FILE_MARK = 0x1A;
constexpr int QUOTE = 0x22;
constexpr int COMMA = 0x2C;
constexpr int NO_VALUE_LEFT = platform::run_time_error_number::INPUT_PAST_END;

void skipWhile(ConfigurationReader& reader, bool (*matches)(int)) {
  while (matches(reader.peek())) reader.skip();
}

// A carriage return ends a line together with one line feed directly after it.
void skipLineEnd(ConfigurationReader& reader) {
  // The peek after this skip may load a new block, so a CR LF pair split between two blocks still
  // counts as one line end.
  reader.skip();
  if (reader.peek() == LINE_FEED) reader.skip();
}

std::string readQuotedValue(ConfigurationReader& reader) {
  std::string value;
  reader.skip();  // the opening quote
  // Commas, line ends and the 1Ah byte are plain text in here; without a closing quote the value
  // runs to the end of the file.
  for (int byte = reader.peek(); byte != ConfigurationReader::END_OF_FILE; byte = reader.peek()) {
    reader.skip();
    if (byte == QUOTE) break;
    value += static_cast<char>(byte);
  }
  skipWhile(reader, [](int byte) { return byte == BLANK || byte == TAB || byte == LINE_FEED; });
  // Any other byte stays unread and begins the next value: "a"b,c gives a, then b, then c.
  const int separator = reader.peek();
  if (separator == COMMA) reader.skip();
  if (separator == CARRIAGE_RETURN) skipLineEnd(reader);
  return value;
}

std::string readPlainValue(ConfigurationReader& reader) {
  std::string value;
  for (int byte = reader.peek(); byte != ConfigurationReader::END_OF_FILE; byte = reader.peek()) {
    if (byte == END_OF_FILE_MARK) break;  // left for the next value, which then fails
    if (byte == COMMA) {
      reader.skip();
      break;
    }
    if (byte == CARRIAGE_RETURN) {
      skipLineEnd(reader);
      break;
    }
    reader.skip();
    // A line feed is dropped and does not separate, so A LF B CR LF gives the single value AB.
    if (byte != TAB && byte != LINE_FEED) value += static_cast<char>(byte);
  }
  return value;
}

}  // namespace

ConfigurationReader::ConfigurationReader(platform::Dos& dos, platform::FileHandle handle,
                                         LineEndsSeen& lineEnds)
    : dos_(dos), handle_(handle), lineEnds_(lineEnds) {}

int ConfigurationReader::peek() {
  if (position_ == filled_ && !atEnd_) {
    filled_ = dos_.Read(handle_, block_);
    position_ = 0;
    // A read of zero bytes settles the end, and later peeks make no further DOS call.
    atEnd_ = filled_ == 0;
    const auto bytes = std::span(block_).first(filled_);
    lineEnds_.carriageReturn =
        lineEnds_.carriageReturn || std::ranges::count(bytes, CARRIAGE_RETURN) > 0;
    lineEnds_.lineFeed = lineEnds_.lineFeed || std::ranges::count(bytes, LINE_FEED) > 0;
  }
  return position_ < filled_ ? block_[position_] : END_OF_FILE;
}

void ConfigurationReader::skip() {
  if (position_ == filled_) return;
  ++position_;
  // Blanks, quotes and separators count as well; the 65,537th byte since startValue throws.
  if (++valueBytes_ > MOST_VALUE_BYTES) {
    platform::RunTimeError tooLong{NO_VALUE_LEFT};
    tooLong.cause = "holds a value longer than 64 KiB";
    throw tooLong;
  }
}

std::string readValue(ConfigurationReader& reader) {
  reader.startValue();
  skipWhile(reader, [](int byte) { return byte == BLANK; });
  const int first = reader.peek();
  // An empty line passes this check, since its first byte is a carriage return, and gives an empty
  // value.
  if (first == ConfigurationReader::END_OF_FILE || first == END_OF_FILE_MARK) {
    throw platform::RunTimeError{NO_VALUE_LEFT};
  }
  return first == QUOTE ? readQuotedValue(reader) : readPlainValue(reader);
}

void readConfiguration(KalendixState& state, platform::Dos& dos) {
  platform::Naming(state.configFileName, [&] {
    requireFileName(state.configFileName);
    const platform::FileHandle handle = dos.OpenForReading(
        state.configFileSpelling.empty() ? state.configFileName : state.configFileSpelling);
    ConfigurationReader reader(dos, handle, state.configurationLineEnds);
    for (auto value : CONFIGURATION_VALUES) state.*value = readValue(reader);
    dos.Close(handle);
  });
}

}  // namespace kalendix
