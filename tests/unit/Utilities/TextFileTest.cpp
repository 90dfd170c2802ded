// Text files read as their text whatever wrote them: "\n", "\r\n" and a lone "\r" each end a line, a byte-order
// mark before the first line is dropped, and only regular files count as files of text.
#include "Utilities/TextFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchDirectory.h"

namespace korvel {
namespace utilities {
namespace {

class TextFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return directory_.File(name); }
  std::string Write(const std::string& name, const std::string& bytes) const { return directory_.Write(name, bytes); }
  std::vector<std::string> Lines(const std::string& bytes) const {
    TextFile file;
    EXPECT_TRUE(file.Open(Write("text.txt", bytes)));
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadLine(line)) lines.push_back(line);
    EXPECT_FALSE(file.bad());
    return lines;
  }

  testsupport::ScratchDirectory directory_;
};

TEST_F(TextFileTest, EveryKindOfLineEndEndsOneLine) {
  const std::string mark = "\xEF\xBB\xBF";
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      // The last line needs no line end of any kind.
      {"a\nb", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      // Empty lines count, whichever end they have: a lone "\r" before "\r\n" is a line of its own.
      {"a\r\rb\n\nc\r\r\nd", {"a", "", "b", "", "c", "", "d"}},
      {"\r\n", {""}},
      {"\r", {""}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      // A byte-order mark belongs to no line, and only at the very start is it one.
      {mark + "@model\r\nstart_year 1990\r\n", {"@model", "start_year 1990"}},
      {mark, {""}},
      {mark + "\r" + mark + "x", {"", mark + "x"}},
      {"a\n" + mark + "b", {"a", mark + "b"}},
  };
  for (const Case& test : cases) EXPECT_EQ(test.lines, Lines(test.bytes)) << "bytes: '" << test.bytes << "'";
}

TEST_F(TextFileTest, OnlyRegularFilesAreFilesOfText) {
  ASSERT_EQ(0, mkfifo(Path("pipe").c_str(), 0600));
  std::filesystem::create_directory(Path("folder"));
  Write("regular.txt", "x\n");
  std::filesystem::create_symlink(Path("regular.txt"), Path("link.txt"));
  for (const std::string& name : {std::string("/dev/zero"), std::string("/dev/null"), Path("folder"), Path("pipe")})
    EXPECT_TRUE(TextFile::IsNotRegular(name)) << name;
  // A name that names nothing is left to the opening, which reports it in its own words.
  for (const std::string& name : {Path("regular.txt"), Path("link.txt"), Path("absent.txt")})
    EXPECT_FALSE(TextFile::IsNotRegular(name)) << name;

  TextFile absent;
  EXPECT_FALSE(absent.Open(Path("absent.txt")));
  EXPECT_FALSE(absent.is_open());
}

}  // namespace
}  // namespace utilities
}  // namespace korvel
