// Host errors as failure codes, in both contexts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

#include "platform/dos/host_dos.h"
#include "support/test_env.h"

namespace tolv::platform {
namespace {

// Pins down how host errors and refused creates become failure codes. One test runs a table of
// errno values through the mapping in both contexts; the other asks about real files in a
// temporary tree, where the answer depends on what stands at the path.
TEST(FailureCodes, HostErrorsMapOntoDosCodes) {
  // The contexts part for EMFILE and ENFILE, 78 against 67, and for EPROTO, 127 against 75. A
  // missing path component turns ENOENT from 53 into 76.
  struct Case {
    int err;
    bool pathComponent;
    int service;
    int statement;
  } cases[] = {
      {0, false, 0, 0},         {ENOENT, false, 53, 53},       {ENOENT, true, 76, 76},
      {ENOTDIR, false, 76, 76}, {EACCES, false, 75, 75},       {EPERM, false, 75, 75},
      {EEXIST, false, 75, 75},  {ENOTEMPTY, false, 75, 75},    {EBUSY, false, 75, 75},
      {EROFS, false, 70, 70},   {ENOSPC, false, 61, 61},       {EDQUOT, false, 61, 61},
      {EIO, false, 57, 57},     {ENAMETOOLONG, false, 64, 64}, {EMFILE, false, 78, 67},
      {ENFILE, false, 78, 67},  {EXDEV, false, 74, 74},        {EPROTO, false, 127, 75},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorNumber(FailureCodeForErrno(c.err, c.pathComponent, ErrorContext::FileService)), c.service)
        << c.err;
    EXPECT_EQ(ErrorNumber(FailureCodeForErrno(c.err, c.pathComponent, ErrorContext::FileStatement)),
              c.statement)
        << c.err;
  }
}

TEST(FailureCodes, RefusedCreateByWhatIsThere) {
  test::TempTree tree;
  tree.File("plain.txt");
  tree.File("locked.txt");
  // The mode is all that sets this file apart from plain.txt, and it alone changes the code from
  // AccessDenied to ReadOnlyExists.
  ASSERT_EQ(chmod(tree.Path("locked.txt").c_str(), 0444), 0);
  tree.Dir("dir");
  EXPECT_EQ(RefineCreateError(tree.Path("missing.txt")), DosError::DirectoryFull);
  EXPECT_EQ(RefineCreateError(tree.Path("locked.txt")), DosError::ReadOnlyExists);
  EXPECT_EQ(RefineCreateError(tree.Path("plain.txt")), DosError::AccessDenied);
  EXPECT_EQ(RefineCreateError(tree.Path("dir")), DosError::AccessDenied);
}

}  // namespace
}  // namespace tolv::platform
