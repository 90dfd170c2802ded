// Machine, user and system names: the Windows variables when set, else what the system says.
#include "Utilities/Environment.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace korvel {
namespace {

using utilities::Environment;

// Each test starts with COMPUTERNAME, USERNAME and OS unset; the old values come back afterwards.
class EnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.push_back(value == nullptr ? std::optional<std::string>() : std::optional<std::string>(value));
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) setenv(kNames[i], saved_[i]->c_str(), 1);
    }
  }

  static constexpr const char* kNames[] = {"COMPUTERNAME", "USERNAME", "OS"};
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(EnvironmentTest, UnsetVariablesGiveTheSystemsNames) {
  char host[256] = {0};
  ASSERT_EQ(0, gethostname(host, sizeof(host) - 1));
  utsname system;
  ASSERT_EQ(0, uname(&system));

  EXPECT_EQ(std::string(host), Environment::MachineName());
  EXPECT_EQ(std::string(system.sysname), Environment::OperatingSystem());
  EXPECT_FALSE(Environment::UserName().empty());
  EXPECT_EQ(static_cast<long>(getpid()), Environment::ProcessId());
}

TEST_F(EnvironmentTest, SetVariablesWinAndEmptyOnesDoNot) {
  setenv("COMPUTERNAME", "boat", 1);
  setenv("USERNAME", "skipper", 1);
  setenv("OS", "", 1);
  EXPECT_EQ("boat", Environment::MachineName());
  EXPECT_EQ("skipper", Environment::UserName());
  EXPECT_FALSE(Environment::OperatingSystem().empty());
}

}  // namespace
}  // namespace korvel
