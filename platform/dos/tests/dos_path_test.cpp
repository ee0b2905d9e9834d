// SPDX-License-Identifier: GPL-2.0-or-later
// DOS path names: drives, both separators and DOS wildcards.
#include "platform/dos/dos_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/case_name.h"

namespace platform {
namespace {

// Runs the DOS name functions over tables of cases and compares each result with the expected one:
// the split into drive, root flag and components, the wildcard match, the case folding of the code
// page and the device names. The splitting and wildcard suites each feed rows of a case struct to
// one test body, and a lambda builds each row's test name from its text and index. The remaining
// tests state their cases inline.
struct ParseCase {
  const char* name;
  std::optional<char> drive;
  bool fromRoot;
  // Holds no empty entries: "a\\b//c\" gives a, b and c, and a bare drive or root gives an empty
  // list.
  std::vector<std::string> components;
  // Also true for "C:", which holds no separator: no component follows the drive.
  bool endsWithSeparator;
};

class ParseDosPathTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDosPathTest, SplitsDriveAndComponents) {
  const ParseCase& c = GetParam();
  const DosPath path = ParseDosPath(c.name);
  EXPECT_EQ(path.drive, c.drive);
  EXPECT_EQ(path.fromRoot, c.fromRoot);
  EXPECT_EQ(path.components, c.components);
  EXPECT_EQ(path.endsWithSeparator, c.endsWithSeparator);
}

// Drive and root are independent: "C:BULL\TODAY.TXT" has a drive but starts in the current
// directory, while "\BBS" starts at the root without a drive. A digit is no drive letter, so "1:"
// stays an ordinary component.
INSTANTIATE_TEST_SUITE_P(
    Names, ParseDosPathTest,
    ::testing::Values(ParseCase{"C:\\BBS\\BULL", 'C', true, {"BBS", "BULL"}, false},
                      ParseCase{"c:/srv/bbs/bull", 'c', true, {"srv", "bbs", "bull"}, false},
                      ParseCase{"\\BBS", std::nullopt, true, {"BBS"}, false},
                      ParseCase{"D:\\x", 'D', true, {"x"}, false},
                      ParseCase{"KALENDIX.CFG", std::nullopt, false, {"KALENDIX.CFG"}, false},
                      ParseCase{"C:BULL\\TODAY.TXT", 'C', false, {"BULL", "TODAY.TXT"}, false},
                      ParseCase{"C:\\", 'C', true, {}, true}, ParseCase{"C:", 'C', false, {}, true},
                      ParseCase{"a\\\\b//c\\", std::nullopt, false, {"a", "b", "c"}, true},
                      ParseCase{"..\\up", std::nullopt, false, {"..", "up"}, false},
                      ParseCase{"1:\\x", std::nullopt, false, {"1:", "x"}, false}),
    [](const auto& testCase) {
      // GoogleTest needs distinct names within a suite; the index keeps rows apart whatever text
      // is left of the name.
      return bbs_testing::CaseName(testCase.param.name) + "_" + std::to_string(testCase.index);
    });

// A name without a drive counts as being on C:, and the drive letter may have either case.
TEST(DosPathTest, OnlyDriveCExists) {
  EXPECT_TRUE(OnDriveC(ParseDosPath("C:\\x")));
  EXPECT_TRUE(OnDriveC(ParseDosPath("c:x")));
  EXPECT_TRUE(OnDriveC(ParseDosPath("\\x")));
  EXPECT_FALSE(OnDriveC(ParseDosPath("D:\\x")));
  EXPECT_FALSE(OnDriveC(ParseDosPath("a:")));
}

struct WildcardCase {
  const char* pattern;
  const char* name;
  bool matches;
};

class DosWildcardTest : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(DosWildcardTest, MatchesAsDosDoes) {
  EXPECT_EQ(MatchesDosWildcard(GetParam().pattern, GetParam().name), GetParam().matches)
      << GetParam().pattern << " vs " << GetParam().name;
}

// Base name and extension are matched apart. "*" has no extension part, so it takes README but not
// kalendix.cfg, while "*.*" also takes a name without a point. In "A.C?" the '?' covers only the f
// of cfg, and the g left over makes the match fail.
INSTANTIATE_TEST_SUITE_P(
    Patterns, DosWildcardTest,
    ::testing::Values(
        WildcardCase{"*.CFG", "kalendix.cfg", true}, WildcardCase{"*.CFG", "kalendix.txt", false},
        WildcardCase{"*.*", "anything.at.all", true}, WildcardCase{"*.*", "README", true},
        WildcardCase{"*", "README", true}, WildcardCase{"*", "kalendix.cfg", false},
        WildcardCase{"KAL?NDIX.CFG", "Kalendix.Cfg", true},
        WildcardCase{"KAL?????.CFG", "KAL.CFG", true},  // '?' also matches the end
        WildcardCase{"KAL?.CFG", "KALEN.CFG", false}, WildcardCase{"K*X.CFG", "KALENDIX.CFG", true},
        WildcardCase{"K*X.CFG", "KALENDIO.CFG", true},  // after '*' the part is done
        WildcardCase{"??.CFG", "A.CFG", true}, WildcardCase{"?B.CFG", "A.CFG", false},
        WildcardCase{"A.C?G", "a.cfg", true}, WildcardCase{"A.C?", "a.cfg", false},
        WildcardCase{"T\x8E*.CFG", "t\x84glich.cfg", true},  // TÄ*.CFG matches täglich.cfg
        WildcardCase{"?RGER.CFG", "\x84rger.cfg", true}),    // one byte is one character
    [](const auto& testCase) {
      std::string words;
      // Test names may hold only letters, digits and underscores, so the wildcards are spelled out
      // as words to keep the patterns readable.
      for (const char c : std::string_view(testCase.param.pattern)) {
        words += c == '*'   ? std::string(" star ")
                 : c == '?' ? std::string(" any ")
                            : std::string(1, c);
      }
      return bbs_testing::CaseName(words + " in " + testCase.param.name) + "_" +
             std::to_string(testCase.index);
    });

TEST(DosPathTest, CaseInsensitiveEqualityFoldsTheCodePageLetters) {
  EXPECT_TRUE(EqualsIgnoringCase("MY.CFG", "my.cfg"));
  EXPECT_FALSE(EqualsIgnoringCase("MY.CFG", "my.cfgx"));
  EXPECT_TRUE(EqualsIgnoringCase("T\x8EGLICH", "t\x84glich"));  // TÄGLICH, täglich
  // Each position pairs an upper-case byte with its lower-case one, so a single letter missing
  // from the fold fails the whole comparison.
  EXPECT_TRUE(EqualsIgnoringCase("\x8F\x80\x90\x99\x9A\xA5", "\x86\x87\x82\x94\x81\xA4"));
  EXPECT_FALSE(EqualsIgnoringCase(
      "\x92", "\x91"));  // Æ and æ: the code page's upper case has no pair for them
  EXPECT_FALSE(EqualsIgnoringCase("\xC3\x84", "\xC3\xA4"));  // UTF-8 bytes are no code page letters
  // Folding goes to upper case, for the letters above ASCII as well: byte 84 becomes 8E.
  EXPECT_EQ(DosCaseFolded("t\x84glich.cfg"), "T\x8EGLICH.CFG");
  EXPECT_TRUE(HasWildcard("a*b"));
  EXPECT_TRUE(HasWildcard("a?"));
  EXPECT_FALSE(HasWildcard("C:\\BBS"));
}

TEST(DosPathTest, DeviceNamesInAnyCaseAndWithAnyExtension) {
  // An empty optional means the name is no device. Only the part before the point counts, so
  // "PRN.LOG" is PRN and "TODAY.NUL" is a plain file; a port takes exactly one digit, and not 0.
  const std::pair<std::string_view, std::optional<std::string>> cases[] = {
      {"NUL", "NUL"},       {"nul", "NUL"},       {"Nul.txt", "NUL"},
      {"NUL.", "NUL"},      {"con", "CON"},       {"PRN.LOG", "PRN"},
      {"aux", "AUX"},       {"clock$", "CLOCK$"}, {"COM1", "COM1"},
      {"lpt9.txt", "LPT9"}, {"COM0", {}},         {"COM10", {}},
      {"LPT", {}},          {"NULL", {}},         {"NU", {}},
      {"TODAY.NUL", {}},    {"CONFIG.SYS", {}},   {"", {}},
  };
  for (const auto& [component, device] : cases) {
    EXPECT_EQ(DosDeviceNamed(component), device) << component;
  }
}

}  // namespace
}  // namespace platform
