// SPDX-License-Identifier: GPL-2.0-or-later
// The web page's message: base64 of the glyph bytes, put into the page's one place for it.
#include "promoscreen/tools/web_page.h"

#include <gtest/gtest.h>

#include <string>

namespace promoscreen {
namespace {

// The first test feeds the encoder known pairs, and the second fills small pages through
// PageWithMessage, which runs the message through that same encoder. The lengths cover every
// remainder by three, so two padding signs, one and none all occur. The page test expects the text
// around the place to stay as it is, and a page without exactly one whole place to be refused.
TEST(WebPage, EncodesBytesInPaddedBase64) {
  struct Case {
    // A std::string keeps its own length, so a case can hold a zero byte.
    std::string bytes;
    std::string base64;
  };
  const Case cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\x00\xff\xfe\x80\x01", 5), "AP/+gAE="},  // glyph bytes of every value
      {"\x82\xe9\xfb", "gun7"},
  };
  for (const Case& c : cases) EXPECT_EQ(Base64(c.bytes), c.base64) << c.base64;
}

TEST(WebPage, PutsTheMessageIntoItsOnePlace) {
  const std::string place(WEB_PAGE_MESSAGE_PLACE);
  const auto page = PageWithMessage("<p>" + place + "</p>", "HELLO");
  ASSERT_TRUE(page) << page.Why();
  EXPECT_EQ(*page, "<p>SEVMTE8=</p>");
  const auto empty = PageWithMessage(place, "");
  ASSERT_TRUE(empty) << empty.Why();
  EXPECT_EQ(*empty, "");
  // In order: no place, two touching, one cut short by its first character, two apart.
  for (const std::string& damaged :
       {std::string("<p></p>"), place + place, place.substr(1), place + "x" + place}) {
    const auto refused = PageWithMessage(damaged, "HELLO");
    EXPECT_FALSE(refused) << damaged;
    EXPECT_NE(refused.Why().find("damaged"), std::string::npos) << damaged;
  }
}

}  // namespace
}  // namespace promoscreen
