// SPDX-License-Identifier: GPL-2.0-or-later
// The formatting rules: number texts, fields, numeric templates and blank removal.
#include "kalendix/text_format.h"

#include <gtest/gtest.h>

#include <string>

namespace kalendix {
namespace {

// Checks the formatting functions with tables of inputs and exact results, in which each blank
// counts. Besides ordinary values the tables hold the edges: negative and 16-bit limit numbers,
// texts as wide as their field or wider, and numbers too large for their template. The last test
// chains templateText and removeBlanks to form a day figure.
TEST(NumberText, SignPositionDigitsAndOneBlank) {
  const struct {
    int value;
    const char* text;
  } cases[] = {{0, " 0 "},  {9, " 9 "},         {365, " 365 "},      {-30, "-30 "},
               {-1, "-1 "}, {32767, " 32767 "}, {-32768, "-32768 "}, {100000, " 100000 "}};
  for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

// numberText brings its own sign position and closing blank, so labels add none; a minus takes the
// place of the blank and stands right against "In".
TEST(NumberText, LabelsTouchTheNumber) {
  EXPECT_EQ("In" + numberText(12) + "Tagen ist ", "In 12 Tagen ist ");
  EXPECT_EQ("In" + numberText(-3) + "Tagen ist ", "In-3 Tagen ist ");
}

TEST(FieldText, CutsOrPadsToTheWidth) {
  const struct {
    std::string text;
    int width;
    std::string field;
  } cases[] = {
      {"", 31, std::string(31, ' ')},
      {std::string(40, 'x'), 31, std::string(31, 'x')},
      {"Heute ist......", 36, "Heute ist......" + std::string(21, ' ')},
      {" Today is.....", 36, " Today is....." + std::string(22, ' ')},
      {"  both ends  ", 15, "  both ends    "},
      {std::string(31, 'y'), 31, std::string(31, 'y')},
  };
  for (const auto& c : cases) EXPECT_EQ(fieldText(c.text, c.width), c.field) << c.text;
}

TEST(TemplateText, RightJustifiedDigitsWithOptionalPoint) {
  const struct {
    int value;
    const char* numericTemplate;
    const char* text;
  } cases[] = {{1998, "####", "1998"},    {2099, "####", "2099"}, {5, "##.", " 5."},
               {25, "##.", "25."},        {0, "##.", " 0."},      {123, "##.", "%123."},
               {12345, "####", "%12345"}, {7, "####", "   7"}};
  for (const auto& c : cases)
    EXPECT_EQ(templateText(c.value, c.numericTemplate), c.text) << c.value;
}

TEST(RemoveBlanks, TakesOutEveryBlankOnly) {
  const struct {
    const char* text;
    // Only 20h is removed, so the tab survives.
    const char* result;
  } cases[] = {{" 5.", "5."}, {"25.", "25."}, {"     ", ""}, {"", ""}, {" a\tb c ", "a\tbc"}};
  for (const auto& c : cases) EXPECT_EQ(removeBlanks(c.text), c.result) << c.text;
}

TEST(DayFigure, NeverBeginsWithABlankOrZero) {
  // Two positions hold every day of a month, so no '%' can appear: 5 gives " 5." and then "5.".
  for (int day = 1; day <= 31; ++day) {
    const std::string figure = removeBlanks(templateText(day, "##."));
    EXPECT_EQ(figure, std::to_string(day) + ".");
  }
}

}  // namespace
}  // namespace kalendix
