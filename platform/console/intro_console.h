#pragma once
// The text console as promoscreen uses it: one message in one colour.

#include <cstdint>
#include <string_view>

namespace platform {

class IntroConsole {
 public:
  virtual ~IntroConsole() = default;
  virtual void SetTextColour(std::uint8_t attribute) = 0;
  virtual void Write(std::string_view text) = 0;
  virtual void LineEnd() = 0;
};

}  // namespace platform
