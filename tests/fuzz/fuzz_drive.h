#pragma once
// One drive C on a temporary directory, with the platform and a program
// state on top, made once per fuzzing run and removed at its end. The
// working directory follows the drive's current directory, so the fuzzer
// must be given absolute paths for its corpus and artifacts.
#include <memory>
#include <vector>

#include "support/test_env.h"

namespace tolv::fuzz {

struct FuzzDrive {
  test::TempTree tree;
  std::unique_ptr<test::TestEnv> env;

  FuzzDrive() {
    tree.Dir("c");
    env = std::make_unique<test::TestEnv>("", std::vector<platform::DriveMapping>{test::Drive('C', tree.Path("c"))});
  }
  ~FuzzDrive() { env.reset(); }  // gives back the working directory before the tree goes
};

}  // namespace tolv::fuzz
