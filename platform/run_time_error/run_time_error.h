// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// kalendix's run-time errors: the numbered error that its DOS services raise, and the numbers.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// A numbered run-time error. DOS services throw it with the number already mapped
// (53 file not found, 76 path not found, 75 access denied, 61 disk full, ...).
// The subject is filled in by Naming where the failing call knows it.
struct RunTimeError : std::exception {
  explicit RunTimeError(int errorNumber, std::string whatWasWrong = {})
      : number(errorNumber), cause(std::move(whatWasWrong)) {}
  const char* what() const noexcept override {
    return cause.empty() ? "run-time error" : cause.c_str();
  }
  int number;
  std::string subject;     // the file or directory concerned, as its DOS name; empty when unknown
  std::string systemText;  // the host's own words for the failure ("Too many open files"), if any
  std::string cause;       // what was wrong with the subject ("is locked by another process")
  // The account (as the host spells it) that the subject belongs to, when the run refused it
  // for not being that account's: run as that user, the run may use it.
  std::string runAs;
};

// Runs `action`; a run-time error raised in it that names nothing yet goes on naming `subject`.
template <typename Action>
decltype(auto) Naming(std::string_view subject, Action&& action) {
  try {
    return std::forward<Action>(action)();
  } catch (RunTimeError& error) {
    if (error.subject.empty()) error.subject = subject;
    throw;
  }
}

// The run-time error numbers that kalendix and its DOS services raise: kalendix's own numbers,
// not the codes that INT 21h functions return.
namespace run_time_error_number {
inline constexpr int ILLEGAL_FUNCTION_CALL = 5;
inline constexpr int OUT_OF_MEMORY = 7;
inline constexpr int FILE_NOT_FOUND = 53;
inline constexpr int DISK_FULL = 61;
inline constexpr int INPUT_PAST_END = 62;
inline constexpr int BAD_FILE_NAME = 64;
inline constexpr int TOO_MANY_FILES = 67;
inline constexpr int PERMISSION_DENIED = 70;
inline constexpr int DISK_NOT_READY = 71;
inline constexpr int DISK_MEDIA_ERROR = 72;
inline constexpr int ACCESS_DENIED = 75;
inline constexpr int PATH_NOT_FOUND = 76;
}  // namespace run_time_error_number

}  // namespace platform
