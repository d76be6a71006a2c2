#pragma once
// A value or a numeric failure code (the program's failure numbering).
#include <optional>
#include <utility>

namespace tolv {

struct Failure {
  int code = 0;
};

template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Failure f) : code_(f.code) {}
  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  int code() const { return code_; }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }

 private:
  std::optional<T> value_;
  int code_ = 0;
};

}  // namespace tolv
