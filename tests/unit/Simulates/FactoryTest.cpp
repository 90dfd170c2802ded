// The simulates factory: a constant simulate for the block keywords of a project, nothing for anything else.
#include "Simulates/Factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "Simulates/Children/Constant.h"
#include "Simulates/Manager.h"

namespace korvel {
namespace {

class SimulatesFactoryTest : public testing::ModelFixture {};

TEST_F(SimulatesFactoryTest, MakesAConstantForAProjectBlockOfTypeConstantOnly) {
  struct Case {
    std::string object_type, sub_type;
    bool made;
  };
  const std::vector<Case> cases = {
      {"project", "constant", true}, {"projects", "constant", true},  {"project", "Constant", false},
      {"project", "", false},        {"simulate", "constant", false}, {"process", "constant", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.object_type + "." + test.sub_type);
    Clear();
    std::shared_ptr<Simulate> simulate = simulates::Factory::Create(test.object_type, test.sub_type);
    EXPECT_EQ(test.made, std::dynamic_pointer_cast<simulates::Constant>(simulate) != nullptr);
    EXPECT_EQ(test.made ? 1u : 0u, simulates::Manager::Instance().objects().size());
  }
}

}  // namespace
}  // namespace korvel
