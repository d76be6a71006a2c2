#pragma once
// One drive C on a temporary directory, with the platform and a program
// state on top, made once per fuzzing run and removed at its end. The
// working directory follows the drive's current directory, so before the
// fuzzer reads its arguments every path among them is made absolute: a
// corpus or artifact path given relative to where the fuzzer started still
// names the same place after the first input changed directory.
#include <unistd.h>

#include <climits>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_env.h"

namespace tolv::fuzz {

struct FuzzDrive {
  test::TempTree tree;
  std::unique_ptr<test::TestEnv> env;

  FuzzDrive() {
    tree.Dir("c");
    env = std::make_unique<test::TestEnv>(
        "", std::vector<platform::DriveMapping>{test::Drive('C', tree.Path("c"))});
  }
  ~FuzzDrive() { env.reset(); }  // gives back the working directory before the tree goes
};

// The argument made absolute against START: a corpus directory, or the
// value of an option that names a file, a directory or a path prefix.
inline std::string AbsoluteArgument(std::string_view arg, const std::string& start) {
  auto absolute = [&](std::string_view path) {
    return path.empty() || path.front() == '/' ? std::string(path) : start + "/" + std::string(path);
  };
  if (arg.empty()) return std::string(arg);
  if (arg.front() != '-') return absolute(arg);
  for (std::string_view option :
       {"-artifact_prefix=", "-exact_artifact_path=", "-dict=", "-merge_control_file=", "-features_dir=",
        "-mutation_graph_file=", "-data_flow_trace="}) {
    if (arg.substr(0, option.size()) == option)
      return std::string(option) + absolute(arg.substr(option.size()));
  }
  return std::string(arg);
}

}  // namespace tolv::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return 0;
  // The rewritten arguments live as long as the process.
  static std::deque<std::string> kept;
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  for (int i = 1; i < *argc; ++i) {
    kept.push_back(tolv::fuzz::AbsoluteArgument((*argv)[i], cwd));
    args[static_cast<std::size_t>(i)] = kept.back().data();
  }
  args.push_back(nullptr);
  *argv = args.data();
  return 0;
}
