/*
 * Success depends on which constructor ran, not on the code: a value gives an ok result whose
 * code() is None, and a Failure gives a failed one.
 */
#pragma once
// A value or a failure code; Result<void> (Status) is the outcome of a step
// that gives no value.
#include <optional>
#include <utility>

#include "util/dos_error.h"

namespace tolv {

struct Failure {
  DosError code = DosError::None;
};

template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Failure f) : code_(f.code) {}
  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  DosError code() const { return code_; }
  // Needs ok() to hold first: reading the value of a failed result is undefined behaviour, as with
  // any empty optional.
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }

 private:
  std::optional<T> value_;
  DosError code_ = DosError::None;
};

template <>
class Result<void> {
 public:
  Result() = default;
  Result(Failure f) : failed_(true), code_(f.code) {}
  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  DosError code() const { return code_; }

 private:
  // Kept apart from the code, so that a Failure carrying None still counts as failed.
  bool failed_ = false;
  DosError code_ = DosError::None;
};

using Status = Result<void>;

}  // namespace tolv
