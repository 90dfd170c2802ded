// Reading configuration files: comments, whitespace, includes and the line numbers handed on.
#include "ConfigurationLoader/File.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ConfigurationLoader/Loader.h"
#include "Utilities/InputFiles.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace configuration {
namespace {

struct Line {
  std::string file;  // name relative to the fixture's directory
  unsigned number;
  std::string text;
};

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "korvel_file_test_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern.data()));
    directory_ = pattern + "/";
  }
  void TearDown() override {
    std::filesystem::remove_all(directory_);
    // Every file opened is taken as one the run reads.
    utilities::InputFiles::Clear();
  }

  std::string Path(const std::string& name) const { return directory_ + name; }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }
  // Reads name through one File and returns what reached the loader.
  std::vector<Line> Read(const std::string& name) {
    File file(&loader_);
    EXPECT_TRUE(file.OpenFile(Path(name)));
    file.Parse();
    std::vector<Line> lines;
    for (const FileLine& line : loader_.file_lines()) {
      EXPECT_EQ(0u, line.file_name_.rfind(directory_, 0)) << line.file_name_;
      lines.push_back(Line{line.file_name_.substr(directory_.size()), line.line_number_, line.line_});
    }
    return lines;
  }
  std::string ReadError(const std::string& name) {
    try {
      Read(name);
    } catch (const utilities::FatalError& error) {
      return error.what();
    }
    return "no error";
  }

  std::string directory_;
  Loader loader_;
};

void ExpectLines(const std::vector<Line>& expected, const std::vector<Line>& actual, const std::string& context) {
  ASSERT_EQ(expected.size(), actual.size()) << context;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i].file, actual[i].file) << context << " line " << i;
    EXPECT_EQ(expected[i].number, actual[i].number) << context << " line " << i;
    EXPECT_EQ(expected[i].text, actual[i].text) << context << " line " << i;
  }
}

TEST_F(FileTest, CommentsAndWhitespace) {
  struct Case {
    std::string text;
    std::vector<std::pair<unsigned, std::string>> lines;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"# only\n#another\n", {}},
      // The spaces before "#" survive stripping, so an empty line is handed on.
      {"  # indented\n\t# tabbed\n", {{1, ""}, {2, ""}}},
      {"start_year 1990   # the first year\n", {{1, "start_year 1990"}}},
      {"a {x} b\n", {{1, "a b"}}},
      {"a {opened\nhidden # text\nstill hidden } b # gone\nc\n", {{1, "a"}, {3, "b"}, {4, "c"}}},
      {"} a\n", {{1, "} a"}}},
      // Block comments do not nest: the first "}" closes, the second is text.
      {"a {x {y} z} b\n", {{1, "a z} b"}}},
      {"#{\nb\n", {{2, "b"}}},
      {"{ # } x\n", {{1, "x"}}},
      {"a\tb   c \t d\n", {{1, "a b c d"}}},
      {"dos line\r\nnext\r\n", {{1, "dos line"}, {2, "next"}}},
      // A lone carriage return ends a line too, and a byte-order mark is no part of the first line.
      {"\xEF\xBB\xBF@model\rstart_year 1990\r\rfinal_year 2000\r",
       {{1, "@model"}, {2, "start_year 1990"}, {4, "final_year 2000"}}},
      {"\n\nthird\nno newline at end", {{3, "third"}, {4, "no newline at end"}}},
      {"# !include missing.txt\n", {}},
  };
  for (const Case& test : cases) {
    loader_ = Loader();
    Write("main.txt", test.text);
    std::vector<Line> expected;
    for (const auto& line : test.lines) expected.push_back(Line{"main.txt", line.first, line.second});
    ExpectLines(expected, Read("main.txt"), "text: '" + test.text + "'");
  }
}

TEST_F(FileTest, IncludedLinesStandInPlaceOfTheIncludeLine) {
  Write("b.txt", "b1\n\nb3 {open\n");
  Write("with space.txt", "quoted\n");
  Write("c.txt", "c1\n");
  // An unclosed "{" in b.txt must not hide main.txt's later lines.
  Write("main.txt", "m1\n!include " + Path("b.txt") + "\nm3\n!INCLUDE\"" + Path("with space.txt") + "\"\n!Include" +
                        Path("c.txt") + " # comment\nm6\n");
  ExpectLines({{"main.txt", 1, "m1"},
               {"b.txt", 1, "b1"},
               {"b.txt", 3, "b3"},
               {"main.txt", 3, "m3"},
               {"with space.txt", 1, "quoted"},
               {"c.txt", 1, "c1"},
               {"main.txt", 6, "m6"}},
              Read("main.txt"), "includes");
}

TEST_F(FileTest, IncludeErrorsAreLocatedAtTheIncludeLine) {
  Write("missing.txt", "first\n!include " + Path("nothing.txt") + "\n");
  EXPECT_EQ("At line: 2 of " + Path("missing.txt") + ": Include file '" + Path("nothing.txt") +
                "' could not be opened. Does this file exist?",
            ReadError("missing.txt"));

  Write("self.txt", "x 1\n!include " + Path("self.txt") + "\n");
  EXPECT_EQ("At line: 2 of " + Path("self.txt") + ": Include file '" + Path("self.txt") +
                "' is already being read. Files cannot include themselves",
            ReadError("self.txt"));

  // An include of no name, or of a folder: a name of one character is a name like any other.
  const std::string no_name = "!include names no file. Please give the name of the file to include after it";
  const std::string folder = "' is not a regular file. Only files of configuration text can be included";
  const std::pair<std::string, std::string> unreadable[] = {{"!include", no_name},
                                                            {"!include \"\"", no_name},
                                                            {"!include .", "Include file '." + folder},
                                                            {"!include /", "Include file '/" + folder},
                                                            {"!INCLUDE/", "Include file '/" + folder}};
  for (const auto& [include, error] : unreadable) {
    loader_ = Loader();
    Write("unreadable.txt", "first\n" + include + "\n");
    EXPECT_EQ("At line: 2 of " + Path("unreadable.txt") + ": " + error, ReadError("unreadable.txt")) << include;
  }

  // The cycle is seen through another file, and under another spelling of the name.
  loader_ = Loader();
  Write("a.txt", "!include " + Path("b.txt") + "\n");
  Write("b.txt", "\n\n!include " + directory_ + "./a.txt\n");
  EXPECT_EQ("At line: 3 of " + Path("b.txt") + ": Include file '" + directory_ +
                "./a.txt' is already being read. Files cannot include themselves",
            ReadError("a.txt"));
}

// Only a regular file is opened: a device would be read for ever, a pipe would block and a directory holds no
// lines. A link to a regular file is a regular file.
// A file name is outside text, as the command line gives it: every line hands it on, and every message names it,
// with its line breaks escaped, so that no message about the file begins a line of its own.
TEST_F(FileTest, AFileNameWithALineBreakIsNamedEscaped) {
  Write("line\nbreak.txt", "first\n!include nothing.txt\n");
  File file(&loader_);
  ASSERT_TRUE(file.OpenFile(Path("line\nbreak.txt")));
  try {
    file.Parse();
    FAIL() << "no error for the missing include";
  } catch (const utilities::FatalError& error) {
    EXPECT_EQ("At line: 2 of " + directory_ +
                  "line\\nbreak.txt: Include file 'nothing.txt' could not be opened. "
                  "Does this file exist?",
              std::string(error.what()));
  }
  ASSERT_EQ(1u, loader_.file_lines().size());
  EXPECT_EQ(directory_ + "line\\nbreak.txt", loader_.file_lines()[0].file_name_);
}

TEST_F(FileTest, IncludesNameRegularFiles) {
  ASSERT_EQ(0, mkfifo(Path("pipe").c_str(), 0600));
  std::filesystem::create_directory(Path("folder"));
  for (const std::string& name : {std::string("/dev/zero"), Path("folder"), Path("pipe")}) {
    loader_ = Loader();
    Write("main.txt", "first\n!include " + name + "\n");
    EXPECT_EQ("At line: 2 of " + Path("main.txt") + ": Include file '" + name +
                  "' is not a regular file. Only files of configuration text can be included",
              ReadError("main.txt"));
  }

  loader_ = Loader();
  Write("target.txt", "x 1\n");
  std::filesystem::create_symlink(Path("target.txt"), Path("link.txt"));
  Write("main.txt", "!include " + Path("link.txt") + "\n");
  ExpectLines({{"link.txt", 1, "x 1"}}, Read("main.txt"), "link");
}

TEST_F(FileTest, IncludesNestAtMostFiftyFilesDeep) {
  // f1 includes f2 ... f50 includes f51: fifty files are read, the fifty-first is refused.
  for (int i = 1; i <= 51; ++i) {
    std::string next = "!include " + Path("f" + std::to_string(i + 1) + ".txt") + "\n";
    Write("f" + std::to_string(i) + ".txt", "line " + std::to_string(i) + "\n" + (i < 51 ? next : ""));
  }
  EXPECT_EQ("At line: 2 of " + Path("f50.txt") + ": Include file '" + Path("f51.txt") +
                "' would be nested more than 50 files deep. Please reduce the depth of the includes",
            ReadError("f1.txt"));
  EXPECT_EQ(50u, loader_.file_lines().size());

  loader_ = Loader();
  Write("f50.txt", "line 50\n");
  EXPECT_EQ(50u, Read("f1.txt").size());
}

TEST_F(FileTest, ParseWithoutAnOpenFileIsACodingError) {
  File file(&loader_);
  try {
    file.Parse();
    FAIL() << "no error";
  } catch (const utilities::FatalError& error) {
    EXPECT_EQ(
        "Unable to parse the configuration file because a previous error has not been reported.\nFile: not specified",
        std::string(error.what()));
    EXPECT_NE(std::string::npos, error.block().find("A coding error"));
  }
}

TEST_F(FileTest, LoadConfigFileErrors) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"# only a comment\n",
       "The configuration file " + Path("main.txt") + " is empty. Please specify a valid configuration file"},
      // An indented comment leaves an empty line, so the file is not empty but holds no block.
      {"  # indented comment\n", "block.size() == 0"},
  };
  for (const Case& test : cases) {
    loader_ = Loader();
    Write("main.txt", test.text);
    try {
      loader_.LoadConfigFile(Path("main.txt"));
      ADD_FAILURE() << "no error for " << test.text;
    } catch (const utilities::FatalError& error) {
      EXPECT_EQ(test.message, std::string(error.what()));
    }
  }

  // As for includes, only a regular file is read: a pipe would block and a directory holds no lines.
  ASSERT_EQ(0, mkfifo(Path("pipe").c_str(), 0600));
  std::filesystem::create_directory(Path("folder"));
  for (const std::string& name : {std::string("/dev/zero"), Path("folder"), Path("pipe")}) {
    loader_ = Loader();
    try {
      loader_.LoadConfigFile(name);
      ADD_FAILURE() << "no error for " << name;
    } catch (const utilities::FatalError& error) {
      EXPECT_EQ(
          "The configuration file " + name + " is not a regular file. Please specify a file of configuration text",
          std::string(error.what()));
    }
  }

  loader_ = Loader();
  try {
    loader_.LoadConfigFile(Path("absent.txt"));
    ADD_FAILURE() << "no error";
  } catch (const utilities::FatalError& error) {
    EXPECT_EQ("Failed to open the first configuration file: " + Path("absent.txt") +
                  ". Does this file exist? Is it in the right path?",
              std::string(error.what()));
  }
}

}  // namespace
}  // namespace configuration
}  // namespace korvel
