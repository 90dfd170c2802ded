// The simulates factory: a constant simulate for the type constant, and no block that reaches it.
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

TEST_F(SimulatesFactoryTest, MakesAConstantForTypeConstantOnly) {
  struct Case {
    std::string sub_type;
    bool made;
  };
  // Only the exact lowercase "constant" makes a simulate, so "Constant" shows the match is
  // case-sensitive, and an empty or unknown sub-type makes nothing.
  const std::vector<Case> cases = {{"constant", true}, {"Constant", false}, {"", false}, {"linear", false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.sub_type);
    // Each case starts from Clear because the count checked below must come from this case's
    // Create alone.
    Clear();
    std::shared_ptr<Simulate> simulate = simulates::Factory::Create(test.sub_type);
    EXPECT_EQ(test.made, std::dynamic_pointer_cast<simulates::Constant>(simulate) != nullptr);
    // A made simulate is also held by the manager: one object for "constant", none for the others.
    EXPECT_EQ(test.made ? 1u : 0u, simulates::Manager::Instance().objects().size());
  }
}

TEST_F(SimulatesFactoryTest, NoBlockMakesASimulate) {
  // Neither the singular nor the plural keyword of either block type leads MakeBlock to a
  // simulate.
  for (const char* keyword : {"project", "projects", "simulate", "simulates"}) {
    SCOPED_TRACE(keyword);
    Clear();
    MakeBlock(keyword, "constant");
    EXPECT_TRUE(simulates::Manager::Instance().objects().empty());
  }
}

}  // namespace
}  // namespace korvel
