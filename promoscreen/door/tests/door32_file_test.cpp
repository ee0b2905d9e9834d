// SPDX-License-Identifier: GPL-2.0-or-later
// DOOR32.SYS files as board software writes them, and the ones the door refuses.
#include "promoscreen/door/door32_file.h"

#include <gtest/gtest.h>

namespace promoscreen {
namespace {

TEST(Door32, TakesTheLineAndHandle) {
  const auto telnet = ParseDoor32("2\r\n7\r\n38400\r\nSynchronet 3.19\r\n1\r\nSysop\r\n");
  ASSERT_TRUE(telnet) << telnet.Why();
  EXPECT_EQ(telnet->line, Door32Line::Telnet);
  EXPECT_EQ(telnet->handle, 7);
  const auto local = ParseDoor32("0\n0\n");
  ASSERT_TRUE(local);
  EXPECT_EQ(local->line, Door32Line::Local);
}

TEST(Door32, RefusesWhatItCannotUse) {
  for (const char* text : {"", "1\n3\n", "3\n3\n", "2\n\n", "2\n-4\n", "x\n3\n", "2\n3x\n"})
    EXPECT_FALSE(ParseDoor32(text)) << text;
}

}  // namespace
}  // namespace promoscreen
