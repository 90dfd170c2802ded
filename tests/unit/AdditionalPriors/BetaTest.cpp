// The beta additional prior: the checks of its parameters and of the method, in their order, the score of every
// method, and the "additional_prior" blocks that make one.
#include "AdditionalPriors/Children/Beta.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdditionalPriors/Factory.h"
#include "AdditionalPriors/Manager.h"
#include "ModelFixture.h"

namespace korvel {
namespace {

// Each test empties the model, loads one beta block through LoadBeta and runs the manager's
// Validate, then reads either the fatal message that FatalMessage captures or the score of the
// prior the manager holds last. Validate has to run before GetScore, since scoring an unvalidated
// prior raises a message of its own. Because the block starts "t.txt", each field's line number in
// an expected message follows from its place in the block.
class BetaTest : public testing::ModelFixture {
 protected:
  // The block "@additional_prior p" with mu, sigma, a, b and method on lines 3 to 7 of "t.txt".
  static void LoadBeta(const std::string& mu, const std::string& sigma, const std::string& a, const std::string& b,
                       const std::string& method) {
    Load({"@additional_prior p", "type beta", "mu " + mu, "sigma " + sigma, "a " + a, "b " + b, "method " + method});
  }
  // Validates every loaded additional prior and returns the fatal message this raises; the cases
  // expect "no error" when none is raised.
  static std::string ValidateError() {
    return FatalMessage([] { additionalpriors::Manager::Instance().Validate(); });
  }
};

TEST_F(BetaTest, ParametersAreCheckedBeforeTheMethod) {
  struct Case {
    const char* mu;
    const char* sigma;
    const char* a;
    const char* b;
    const char* method;
    std::string error;
  };
  // Sigma below or at zero is reported before b against a, and the too-large test compares sigma
  // with sqrt((mu - a)(b - mu)): mu 0.5 on 0 to 1 gives 0.5, so sigma 0.5 fails and 0.49 passes.
  // The method is matched exactly, so "Ratio" is rejected.
  const std::vector<Case> cases = {
      {"0.5", "0.1", "0", "1", "mean", "no error"},
      {"0.5", "0", "0", "1", "mean", "At line 4 of file t.txt: sigma: sigma (0) cannot be less than or equal to 0.0"},
      {"0.5", "-1", "0", "1", "mean", "At line 4 of file t.txt: sigma: sigma (-1) cannot be less than or equal to 0.0"},
      {"0.5", "0.1", "1", "1", "mean", "At line 6 of file t.txt: b: b (1) cannot be less than or equal to a (1)"},
      {"0.5", "0.1", "2", "1.5", "mean", "At line 6 of file t.txt: b: b (1.5) cannot be less than or equal to a (2)"},
      // (0.5 - 0)(1 - 0.5) / 0.5^2 - 1 = 0: too large; with 0.49, 0.25 / 0.2401 - 1 > 0.
      {"0.5", "0.5", "0", "1", "mean",
       "At line 4 of file t.txt: sigma: sigma (0.5) is too large: a beta distribution of mean mu (0.5) on a (0) to b "
       "(1) needs sigma below sqrt((mu - a) (b - mu)) = 0.5"},
      {"0.5", "0.49", "0", "1", "mean", "no error"},
      // mu outside a to b: (1.5)(-0.5) / 0.01 - 1 < 0.
      {"1.5", "0.1", "0", "1", "mean",
       "At line 3 of file t.txt: mu: mu (1.5) must lie between a (0) and b (1), both excluded: it is the mean of a "
       "beta distribution on a to b"},
      {"0.5", "0.1", "0", "1", "Ratio",
       "At line 7 of file t.txt: method must be either ratio, difference or mean.Ratio is not supported"},
      // Both sigma and the method are wrong: sigma is reported.
      {"0.5", "0", "0", "1", "median", "At line 4 of file t.txt: sigma: sigma (0) cannot be less than or equal to 0.0"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.sigma) + " " + test.method);
    // Each case starts from an empty model, so only its own block is validated.
    Clear();
    LoadBeta(test.mu, test.sigma, test.a, test.b, test.method);
    EXPECT_EQ(test.error, ValidateError());
  }
}

TEST_F(BetaTest, EveryMethodScoresZero) {
  for (const char* method : {"ratio", "difference", "mean"}) {
    SCOPED_TRACE(method);
    Clear();
    LoadBeta("0.5", "0.1", "0", "1", method);
    additionalpriors::Manager::Instance().Validate();
    // After Clear, the last object is the block that was just loaded.
    EXPECT_EQ(0.0, additionalpriors::Manager::Instance().objects().back()->GetScore().value());
  }
}

TEST_F(BetaTest, AScoreBeforeValidationIsACodingError) {
  // A prior made straight from the factory is never validated, so scoring it must end with the
  // coding-error message.
  std::shared_ptr<AdditionalPrior> prior = additionalpriors::Factory::Create("beta");
  ASSERT_TRUE(prior);
  EXPECT_EQ("An additional prior is scored before it was validated", FatalMessage([&] { prior->GetScore(); }));
}

TEST_F(BetaTest, OnlyABetaBlockMakesAnAdditionalPrior) {
  // The type is matched regardless of case, so BETA makes one prior. Neither an unknown type nor
  // the plural block name with beta creates another, so the count stays at one.
  Load({"@additional_prior p", "type BETA"});
  EXPECT_EQ(1u, additionalpriors::Manager::Instance().objects().size());
  EXPECT_FALSE(additionalpriors::Factory::Create("gamma"));
  EXPECT_FALSE(MakeBlock("additional_priors", "beta"));
  EXPECT_EQ(1u, additionalpriors::Manager::Instance().objects().size());
}

}  // namespace
}  // namespace korvel
