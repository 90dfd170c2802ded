// The files a run reads are known by their identity, so that every name that reaches one of them finds it, and no
// other file is taken for one.
#include "Utilities/InputFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "ScratchDirectory.h"

namespace korvel {
namespace utilities {
namespace {

class InputFilesTest : public ::testing::Test {
 protected:
  void TearDown() override { InputFiles::Clear(); }
  testsupport::ScratchDirectory directory_;
};

TEST_F(InputFilesTest, EveryNameOfAnInputFileFindsItAndNoOtherFileDoes) {
  const std::string configuration = directory_.Write("korvel.txt", "@model\n");
  const std::string values = directory_.Write("values.txt", "[values]\n");
  const std::string other = directory_.Write("other.txt", "@model\n");
  InputFiles::Add(configuration, "its configuration file", InputFiles::Source::kConfiguration);
  InputFiles::Add(values, "its estimate value file (-i)", InputFiles::Source::kThisRun);
  // A file that does not exist is read by no run, and nothing is recorded for it.
  InputFiles::Add(directory_.File("missing.txt"), "a file its configuration includes",
                  InputFiles::Source::kConfiguration);

  std::filesystem::create_directory(directory_.File("sub"));
  std::filesystem::create_symlink(configuration, directory_.File("link.txt"));
  std::filesystem::create_hard_link(values, directory_.File("hard.txt"));
  struct Case {
    std::string name;
    std::string read_as;
  };
  const Case cases[] = {
      {configuration, "its configuration file"},
      {directory_.File("./korvel.txt"), "its configuration file"},
      {directory_.File("sub/../korvel.txt"), "its configuration file"},
      {directory_.File("link.txt"), "its configuration file"},
      {directory_.File("hard.txt"), "its estimate value file (-i)"},
      {values, "its estimate value file (-i)"},
      // Same content, another file.
      {other, ""},
      {directory_.File("missing.txt"), ""},
      {directory_.File("sub"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.read_as, InputFiles::ReadAs(c.name)) << c.name;

  // A file named twice keeps what it was first read as, unless it is a file of the configuration only the second
  // time: that it belongs to the configuration is what counts.
  InputFiles::Add(directory_.File("link.txt"), "a file its configuration includes", InputFiles::Source::kConfiguration);
  EXPECT_EQ("its configuration file", InputFiles::ReadAs(configuration));
  InputFiles::Add(directory_.File("hard.txt"), "a file its configuration includes", InputFiles::Source::kConfiguration);
  const std::optional<InputFiles::Reading> values_reading = InputFiles::Find(*FileIdentity::Of(values));
  ASSERT_TRUE(values_reading);
  EXPECT_EQ("a file its configuration includes", values_reading->read_as);
  EXPECT_EQ(InputFiles::Source::kConfiguration, values_reading->source);
  InputFiles::Add(values, "its estimate value file (-i)", InputFiles::Source::kThisRun);
  EXPECT_EQ(InputFiles::Source::kConfiguration, InputFiles::Find(*FileIdentity::Of(values))->source);
}

}  // namespace
}  // namespace utilities
}  // namespace korvel
