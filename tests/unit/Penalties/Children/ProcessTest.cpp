// The process penalty: what one trigger flags, on the natural and the log scale, and the values it hands back.
#include "Penalties/Children/Process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ModelFixture.h"
#include "Penalties/Factory.h"
#include "Penalties/Manager.h"

namespace korvel {
namespace {

class ProcessPenaltyTest : public testing::ModelFixture {
 protected:
  // A penalty "p" as a block with these lines would make it, validated.
  static std::shared_ptr<penalties::Process> Penalty(const std::string& multiplier, const std::string& log_scale) {
    std::shared_ptr<korvel::Penalty> penalty = penalties::Factory::Create("process");
    penalty->parameters().Add("label", "p", "korvel.txt", 1);
    penalty->parameters().Add("type", "process", "korvel.txt", 2);
    if (!multiplier.empty()) penalty->parameters().Add("multiplier", multiplier, "korvel.txt", 3);
    if (!log_scale.empty()) penalty->parameters().Add("log_scale", log_scale, "korvel.txt", 4);
    penalty->Validate();
    return std::dynamic_pointer_cast<penalties::Process>(penalty);
  }
};

TEST_F(ProcessPenaltyTest, FlagsTheMultipliedSquaredDifferenceUnderPenaltyAndSource) {
  // The log-scale floor: 1e-15 stays itself, 0 becomes 1e-15 / (2 - 0) = 5e-16.
  struct Case {
    const char* name;
    std::string multiplier;
    std::string log_scale;
    double value_1;
    double value_2;
    double score;
    // The values as the caller's variables hold them afterwards.
    double value_1_after;
    double value_2_after;
  };
  const double ln_100 = std::log(100.0);
  const double ln_90 = std::log(90.0);
  const Case cases[] = {
      {"natural scale: (100 - 90)^2", "", "", 100, 90, 100, 100, 90},
      {"log scale", "", "true", 100, 90, (ln_100 - ln_90) * (ln_100 - ln_90), ln_100, ln_90},
      {"log scale times 50", "50", "true", 100, 90, 50 * (ln_100 - ln_90) * (ln_100 - ln_90), ln_100, ln_90},
      {"log scale, 0 floored at 5e-16", "", "true", 0, 1, std::log(5e-16) * std::log(5e-16), std::log(5e-16), 0},
      {"log scale, 1e-15 is not floored", "", "true", 1e-15, 1, std::log(1e-15) * std::log(1e-15), std::log(1e-15), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    penalties::Manager::Instance().RemoveAllObjects();
    std::shared_ptr<penalties::Process> penalty = Penalty(c.multiplier, c.log_scale);
    EXPECT_FALSE(penalty->has_score());

    adouble value_1 = c.value_1;
    adouble value_2 = c.value_2;
    penalty->Trigger("fishing", value_1, value_2);

    penalties::FlaggedPenalties flagged = penalties::Manager::Instance().flagged_penalties();
    ASSERT_EQ(1u, flagged.size());
    EXPECT_EQ("p(fishing)", flagged[0].label_);
    EXPECT_NEAR(c.score, flagged[0].score_.value(), 1e-12 * c.score);
    EXPECT_DOUBLE_EQ(c.value_1_after, value_1.value());
    EXPECT_DOUBLE_EQ(c.value_2_after, value_2.value());
  }
}

}  // namespace
}  // namespace korvel
