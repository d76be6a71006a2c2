// The printer device: bytes unchanged to a file and to a command, lazy
// opening, failures reported instead of killing the program, the default
// target, and the character set each kind of printer takes.
#include <gtest/gtest.h>

#include "platform/interpreter/command_line.h"
#include "platform/lpt/printer.h"
#include "support/interpreter_fixture.h"

namespace tolv::test {
namespace {

std::string AllBytes() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

TEST(Printer, FileGetsTheBytesUnchangedAndJobsAppend) {
  TempTree tree;
  auto printer = platform::MakePrinter(tree.Path("LPT1.PRN").string());
  EXPECT_TRUE(printer->Finish());  // no job yet: nothing opened
  EXPECT_FALSE(tree.Exists("LPT1.PRN"));

  ASSERT_TRUE(printer->Write(AllBytes()));
  ASSERT_TRUE(printer->Write("\f\x1b<"));
  EXPECT_TRUE(printer->Finish());
  ASSERT_TRUE(printer->Write("second\r\n"));
  EXPECT_TRUE(printer->Finish());
  EXPECT_EQ(tree.Read("LPT1.PRN"), AllBytes() + "\f\x1b<" + "second\r\n");
}

TEST(Printer, CommandGetsTheBytesOnItsInputAndNoShellReadsThem) {
  TempTree tree;
  std::string out = tree.Path("piped.out").string();
  auto printer = platform::MakePrinter("|cat > " + platform::ShellQuote(out));
  std::string job = AllBytes() + "$(touch " + tree.Path("pwned").string() + ")\n" + std::string(200000, 'x');
  ASSERT_TRUE(printer->Write(job));
  EXPECT_TRUE(printer->Finish());
  EXPECT_EQ(tree.Read("piped.out"), job);
  EXPECT_FALSE(tree.Exists("pwned"));
}

TEST(Printer, FailuresAreReportedAndNeverFatal) {
  TempTree tree;
  tree.Dir("ADIR");
  for (std::string target : {tree.Path("no/such/dir/LPT1.PRN").string(), tree.Path("ADIR").string()}) {
    SCOPED_TRACE(target);
    auto printer = platform::MakePrinter(target);
    EXPECT_FALSE(printer->Write("x"));
    EXPECT_FALSE(printer->Write("x"));  // each write tries again and fails again
    EXPECT_TRUE(printer->Finish());
  }

  // A command that fails: the job fails when it ends.
  auto failing = platform::MakePrinter("|cat > /dev/null; exit 3");
  EXPECT_TRUE(failing->Write("page"));
  EXPECT_FALSE(failing->Finish());

  // A command that stops reading: the writes fail with a broken pipe, which
  // must not kill this process.
  auto gone = platform::MakePrinter("|exit 0");
  std::string big(1 << 20, 'p');
  bool failed = false;
  for (int i = 0; i < 8 && !failed; ++i) failed = !gone->Write(big);
  EXPECT_TRUE(failed);
  gone->Finish();

  auto missing = platform::MakePrinter("|/nonexistent/lpr");
  missing->Write("x");
  EXPECT_FALSE(missing->Finish());
}

TEST(Printer, TheCharacterSetFollowsTheLocaleExceptForADevice) {
  using platform::PrinterCharset;
  TempTree tree;
  tree.File("old.prn", "x");
  struct Locale {
    const char* lcAll;
    const char* lang;
    PrinterCharset text;  // what a file or a command takes
  };
  const std::vector<Locale> locales = {
      {"C.UTF-8", nullptr, PrinterCharset::Utf8},
      {"C", "C.UTF-8", PrinterCharset::Cp437},  // LC_ALL comes first
      {"POSIX", nullptr, PrinterCharset::Cp437},
      {nullptr, nullptr, PrinterCharset::Cp437},
      {nullptr, "C.utf8", PrinterCharset::Utf8},
      // Not installed here: the name decides.
      {"xx_XX.UTF-8", nullptr, PrinterCharset::Utf8},
      {nullptr, "xx_XX.ISO-8859-1", PrinterCharset::Cp437},
  };
  for (const Locale& l : locales) {
    SCOPED_TRACE(std::string(l.lcAll ? l.lcAll : "-") + " " + (l.lang ? l.lang : "-"));
    EnvVar all("LC_ALL", l.lcAll ? std::optional<std::string>(l.lcAll) : std::nullopt);
    EnvVar ctype("LC_CTYPE", std::nullopt);
    EnvVar lang("LANG", l.lang ? std::optional<std::string>(l.lang) : std::nullopt);
    EXPECT_EQ(platform::LocaleCharset(), l.text);
    EXPECT_EQ(platform::MakePrinter(tree.Path("old.prn").string())->Charset(), l.text);
    EXPECT_EQ(platform::MakePrinter(tree.Path("new.prn").string())->Charset(), l.text);
    EXPECT_EQ(platform::MakePrinter("|cat > /dev/null")->Charset(), l.text);
    // A character device takes the codes themselves, before and after it
    // is opened.
    auto device = platform::MakePrinter("/dev/null");
    EXPECT_EQ(device->Charset(), PrinterCharset::Cp437);
    ASSERT_TRUE(device->Write("x"));
    EXPECT_EQ(device->Charset(), PrinterCharset::Cp437);
    EXPECT_TRUE(device->Finish());
  }
  EXPECT_FALSE(tree.Exists("new.prn"));  // asking opens nothing
}

TEST(Printer, DefaultIsLprOnThePathElseAFileInHome) {
  TempTree tree;
  tree.Dir("bin");
  EnvVar home("HOME", tree.Path("home").string());
  {
    EnvVar path("PATH", tree.Path("bin").string());
    EXPECT_EQ(platform::DefaultPrinterTarget(), tree.Path("home/LPT1.PRN").string());
  }
  tree.File("bin/lpr", "#!/bin/sh\ncat > /dev/null\n");
  fs::permissions(tree.Path("bin/lpr"), fs::perms::owner_all);
  {
    EnvVar path("PATH", "/nonexistent:" + tree.Path("bin").string());
    EXPECT_EQ(platform::DefaultPrinterTarget(), "|lpr");
  }
  // TOLV_PRINTER names the target.
  EnvVar target("TOLV_PRINTER", tree.Path("env.prn").string());
  auto printer = platform::PrinterFromEnvironment();
  ASSERT_TRUE(printer->Write("env"));
  EXPECT_TRUE(printer->Finish());
  EXPECT_EQ(tree.Read("env.prn"), "env");
}

}  // namespace
}  // namespace tolv::test
