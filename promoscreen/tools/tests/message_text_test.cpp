// SPDX-License-Identifier: GPL-2.0-or-later
// The message rules of the tools: one trailing line end dropped, at most 5000 bytes.
#include "promoscreen/tools/message_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace promoscreen {
namespace {

TEST(MessageText, MessageLosesOneLineEndAndFitsInAtMost5000Bytes) {
  struct Case {
    std::string text, kept;
    bool ok;
  };
  const Case cases[] = {{"Hello\n", "Hello", true},
                        {"Hello\r\n", "Hello", true},
                        {"Hello\n\n", "Hello\n", true},  // glyph bytes: 0Ah is ◙
                        {"", "", true},
                        {"a\rb", "a\rb", true},
                        {std::string(5000, 'x') + "\n", std::string(5000, 'x'), true},
                        {std::string(5001, 'x'), std::string(5001, 'x'), false}};
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> bytes(c.text.begin(), c.text.end());
    const std::string message = MessageFromFile(bytes);
    EXPECT_EQ(CheckMessage(message) == MessageFault::None, c.ok) << c.text.size();
    EXPECT_EQ(message, c.kept);
  }
}

}  // namespace
}  // namespace promoscreen
