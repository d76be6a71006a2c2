#pragma once
// A count of output made outside the screen: bytes written to a file, the
// printer or a directory change. The parts that make such output note it;
// a console back end that watches the count compares it between two empty
// key polls to tell whether the program is waiting for the user (see
// HeadlessBackend). One object is made with the platform and handed to
// both sides.
#include <cstdint>

namespace tolv {

class OutputActivity {
 public:
  void Note() { ++count_; }
  std::uint64_t Count() const { return count_; }

 private:
  std::uint64_t count_ = 0;
};

}  // namespace tolv
