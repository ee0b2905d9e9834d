// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A value or the reason why there is none: the one way promoscreen, its tools and their platform
// services report a failure to their caller.

#include <optional>
#include <string>
#include <utility>

namespace platform {

// The reason an operation failed, in words for the user ("msg.txt: No such file or directory").
struct Failure {
  std::string why;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}              // NOLINT: a value converts implicitly
  Result(Failure failure) : why_(std::move(failure.why)) {}  // NOLINT: so does a failure

  explicit operator bool() const { return value_.has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // Why it failed; empty when it did not.
  const std::string& Why() const { return why_; }

 private:
  std::optional<T> value_;
  std::string why_;
};

// The result of an operation that gives nothing back but may fail.
struct Done {};
using Status = Result<Done>;

// Drops a result on purpose, the one way the code does so: for the steps whose failures nothing
// tests, and for reports that have nowhere left to go.
template <typename T>
void Ignore(const T&) {}

}  // namespace platform
