// SPDX-License-Identifier: GPL-2.0-or-later
// Operating-system error codes as run-time error numbers.
#include "platform/run_time_error/error_mapping.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "tests/support/case_name.h"

namespace platform {
namespace {

// The expected numbers are written as literals, so a changed constant in run_time_error_number
// makes a case fail.
struct MappingCase {
  int error;
  int number;
};

class ErrnoMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(ErrnoMappingTest, GivesTheRunTimeErrorNumber) {
  EXPECT_EQ(RunTimeErrorForErrno(GetParam().error), GetParam().number) << GetParam().error;
}

// ELOOP, ENAMETOOLONG, EINVAL and 0 have no case of their own in the mapping and check its
// default, as do the codes from EACCES to EBUSY.
INSTANTIATE_TEST_SUITE_P(
    Errors, ErrnoMappingTest,
    ::testing::Values(MappingCase{ENOENT, 53}, MappingCase{ENOTDIR, 76}, MappingCase{EACCES, 75},
                      MappingCase{EPERM, 75}, MappingCase{EISDIR, 75}, MappingCase{ETXTBSY, 75},
                      MappingCase{EBUSY, 75}, MappingCase{EMFILE, 67}, MappingCase{ENFILE, 67},
                      MappingCase{ENOMEM, 7}, MappingCase{EROFS, 70}, MappingCase{EIO, 72},
                      MappingCase{ENOSPC, 61}, MappingCase{EDQUOT, 61}, MappingCase{EFBIG, 61},
                      MappingCase{ENXIO, 71}, MappingCase{ENODEV, 71}, MappingCase{ELOOP, 75},
                      MappingCase{ENAMETOOLONG, 75}, MappingCase{EINVAL, 75}, MappingCase{0, 75}),
    [](const auto& testCase) {
      // Names each case after its symbol, such as ENOENT, using a GNU extension that returns null
      // for an unknown code; a std::string must not be built from null. Test names must be unique,
      // so only one case may end up as "NoError".
      const char* name =
          testCase.param.error == 0 ? nullptr : strerrorname_np(testCase.param.error);
      return std::string(name != nullptr ? name : "NoError");
    });

// ENOENT is the code that changes for a directory; the other two show that the rest pass through
// to the file mapping.
TEST(ErrnoMappingTest, AMissingEntryOfADirectoryIsAMissingPath) {
  EXPECT_EQ(RunTimeErrorForDirectoryErrno(ENOENT), 76);
  EXPECT_EQ(RunTimeErrorForDirectoryErrno(ENOTDIR), 76);
  EXPECT_EQ(RunTimeErrorForDirectoryErrno(EACCES), 75);
}

}  // namespace
}  // namespace platform
