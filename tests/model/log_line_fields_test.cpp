// The fields of a directory log's entry lines: name, description and the
// host name field after the 78 characters.
#include <gtest/gtest.h>

#include "model/log_line_fields.h"

namespace tolv::test {
namespace {

std::string Book(std::string_view name, std::string_view description) {
  std::string line(name);
  line.resize(37, ' ');
  return line + " " + std::string(description);
}

TEST(LogLineFields, SplitsTheFieldsOfALine) {
  const std::string padded = Book("virtio~1.h", "sunset driver") + std::string(78 - 51, ' ');
  struct Case {
    std::string line;
    std::string name, description;
    std::optional<std::string> host;
  };
  const Case cases[] = {
      {Book("readme.txt", "Read me first   "), "readme.txt", "Read me first", std::nullopt},
      {Book("..", std::string(38, '-')), "..", std::string(38, '-'), std::nullopt},
      {"short.txt", "short.txt", "", std::nullopt},
      {padded + "\tvirtio_xb.h", "virtio~1.h", "sunset driver", "virtio_xb.h"},
      {padded + "\tname%25with%09tab", "virtio~1.h", "sunset driver", "name%with\ttab"},
      // A tab inside the description is the description's; the field only
      // follows the 78 characters.
      {Book("a.txt", "one\ttwo"), "a.txt", "one\ttwo", std::nullopt},
      // Anything past 78 characters without a tab is cut, as the book reads.
      {Book("long.txt", std::string(45, 'x')), "long.txt", std::string(40, 'x'), std::nullopt},
  };
  for (const Case& c : cases) {
    const LogLineFields f = SplitLogLine(c.line);
    EXPECT_EQ(f.name, c.name) << c.line;
    EXPECT_EQ(f.description, c.description) << c.line;
    EXPECT_EQ(f.hostName, c.host) << c.line;
  }
  EXPECT_TRUE(IsNoDescription(std::string(38, '-')));
  EXPECT_TRUE(IsNoDescription(""));
  EXPECT_FALSE(IsNoDescription("-"));
}

TEST(LogLineFields, HostNamesAreEscapedAndBack) {
  const std::string odd = std::string("a%b\x01\x7f") + "\xc3\xa9";
  EXPECT_EQ(EscapeHostName(odd), "a%25b%01%7F\xc3\xa9");
  EXPECT_EQ(UnescapeHostName(EscapeHostName(odd)), odd);
  // A "%" that starts no escape stands for itself, as the listing reads it.
  for (const char* plain : {"50%", "%4", "%zz"})
    EXPECT_EQ(UnescapeHostName(plain), std::string(plain)) << plain;
}

TEST(LogLineFields, TheLineOfAnAliasedEntryCarriesItsHostName) {
  const std::string book = Book("virtio~2.h", "sunset driver");
  EXPECT_EQ(LogLineFor(book, "virtio_xb.h", false), book);
  const std::string aliased = LogLineFor(book, "virtio_xb.h", true);
  EXPECT_EQ(aliased.substr(0, 78), book + std::string(78 - book.size(), ' '));
  EXPECT_EQ(aliased.substr(78), "\tvirtio_xb.h");
  EXPECT_EQ(SplitLogLine(aliased).hostName, "virtio_xb.h");
  EXPECT_EQ(LogLineFor(book + std::string(60, 'y'), "x", false).size(), 78u);
}

}  // namespace
}  // namespace tolv::test
