// Size-weight relationships: weights of the basic power law with and without the spread correction, the
// validation messages, the factory keywords and the manager's look-up by label.
#include "SizeWeights/SizeWeight.h"

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "SizeWeights/Children/Basic.h"
#include "SizeWeights/Children/None.h"
#include "SizeWeights/Factory.h"
#include "SizeWeights/Manager.h"

namespace korvel {
namespace {

class SizeWeightTest : public testing::ModelFixture {
 protected:
  // One size weight "sw" of the given type with the given parameter lines, validated.
  std::shared_ptr<SizeWeight> Validated(const std::string& type, const std::vector<std::string>& lines) {
    std::vector<std::string> block = {"@size_weight sw", "type " + type};
    block.insert(block.end(), lines.begin(), lines.end());
    Load(block);
    auto size_weight = sizeweights::Manager::Instance().objects().back();
    size_weight->Validate();
    size_weight->Build();
    return size_weight;
  }
};

struct WeightCase {
  const char* name;
  std::string type;
  std::vector<std::string> lines;
  double size;
  std::string distribution;
  double cv;
  double expected;
};

TEST_F(SizeWeightTest, MeanWeights) {
  const std::vector<WeightCase> cases = {
      // 1000 x 0.02 x 5^2 = 500; the distribution "none" leaves it uncorrected.
      {"basic", "basic", {"a 0.02", "b 2"}, 5, "none", 0.5, 500},
      // (1 + 0.5^2)^(0.5 x 2 x 1) = 1.25, so 500 x 1.25 = 625, for both distributions named.
      {"normal", "basic", {"a 0.02", "b 2"}, 5, "normal", 0.5, 625},
      {"lognormal", "basic", {"a 0.02", "b 2"}, 5, "lognormal", 0.5, 625},
      // The names are compared exactly: "Normal" and "gamma" are not corrected.
      {"other case", "basic", {"a 0.02", "b 2"}, 5, "Normal", 0.5, 500},
      {"other distribution", "basic", {"a 0.02", "b 2"}, 5, "gamma", 0.5, 500},
      // 1000 x 0.02 x 5^3 = 2500, corrected by (1 + 1)^(0.5 x 3 x 2) = 8: 20000.
      {"cubic", "basic", {"a 0.02", "b 3"}, 5, "normal", 1.0, 20000},
      // b = 1: the correction's exponent is 0 and the weight is 1000 x 0.02 x 5 = 100.
      {"linear", "basic", {"a 0.02", "b 1"}, 5, "normal", 0.5, 100},
      // cv = 0: the correction is 1^1.
      {"no spread", "basic", {"a 0.02", "b 2"}, 5, "normal", 0.0, 500},
      // A positive b below 1 is accepted: 1000 x 0.02 x 4^0.5 = 40.
      {"root", "basic", {"a 0.02", "b 0.5"}, 4, "none", 0.0, 40},
      // A size of 0 weighs 0.
      {"zero size", "basic", {"a 0.02", "b 2"}, 0, "normal", 0.5, 0},
      {"none", "none", {}, 5, "normal", 0.5, 1.0},
      {"none at size 0", "none", {}, 0, "gamma", 3.0, 1.0},
  };
  for (const WeightCase& test : cases) {
    SCOPED_TRACE(test.name);
    sizeweights::Manager::Instance().RemoveAllObjects();
    auto size_weight = Validated(test.type, test.lines);
    EXPECT_NEAR(test.expected, size_weight->mean_weight(test.size, test.distribution, test.cv).value(), 1e-9);
  }
}

TEST_F(SizeWeightTest, SpreadIsSettledFromTheDistributionOnce) {
  using Spread = SizeWeight::Spread;
  for (const char* corrected : {"normal", "lognormal"}) EXPECT_EQ(Spread::kCorrected, SizeWeight::SpreadOf(corrected));
  for (const char* ignored : {"Normal", "LOGNORMAL", "gamma", "", "normal "})
    EXPECT_EQ(Spread::kIgnored, SizeWeight::SpreadOf(ignored)) << ignored;

  // 1000 x 0.02 x 5^2 = 500, corrected by (1 + 0.5^2)^1 = 1.25 to 625.
  auto size_weight = Validated("basic", {"a 0.02", "b 2"});
  EXPECT_NEAR(625, size_weight->mean_weight(5, Spread::kCorrected, 0.5).value(), 1e-9);
  EXPECT_NEAR(500, size_weight->mean_weight(5, Spread::kIgnored, 0.5).value(), 1e-9);
}

TEST_F(SizeWeightTest, ValidationMessages) {
  struct ErrorCase {
    std::vector<std::string> lines;
    std::string message;
  };
  const std::vector<ErrorCase> cases = {
      {{"a 0", "b 2"}, "At line 3 of file t.txt: a (0) cannot be less than or equal to 0.0"},
      {{"a -0.5", "b 2"}, "At line 3 of file t.txt: a (-0.5) cannot be less than or equal to 0.0"},
      {{"a 0.02", "b -1"}, "At line 4 of file t.txt: b (-1) cannot be less than or equal to 0.0"},
      {{"a 0.02", "b 0"}, "At line 4 of file t.txt: b (0) cannot be less than or equal to 0.0"},
  };
  for (const ErrorCase& test : cases) {
    SCOPED_TRACE(test.message);
    sizeweights::Manager::Instance().RemoveAllObjects();
    EXPECT_EQ(test.message, FatalMessage([&] { Validated("basic", test.lines); }));
  }
}

TEST_F(SizeWeightTest, MissingKeywordsAreReportedByTheParameters) {
  std::string message = FatalMessage([&] { Validated("basic", {"a 0.02"}); });
  EXPECT_NE(std::string::npos, message.find("b")) << message;
  EXPECT_NE(std::string::npos, message.find("have not been defined")) << message;
}

TEST_F(SizeWeightTest, FactoryKeywords) {
  sizeweights::Manager& manager = sizeweights::Manager::Instance();
  auto basic = MakeBlock("size_weight", "basic");
  auto none = MakeBlock("size_weights", "none");
  EXPECT_TRUE(std::dynamic_pointer_cast<sizeweights::Basic>(basic));
  EXPECT_TRUE(std::dynamic_pointer_cast<sizeweights::None>(none));
  ASSERT_EQ(2u, manager.objects().size());
  EXPECT_EQ(basic, manager.objects()[0]);
  EXPECT_EQ(none, manager.objects()[1]);

  // Unknown sub-types, other block types and texts that are not lower-case create nothing.
  EXPECT_FALSE(sizeweights::Factory::Create("cubic"));
  EXPECT_FALSE(sizeweights::Factory::Create(""));
  EXPECT_FALSE(sizeweights::Factory::Create("Basic"));
  EXPECT_FALSE(MakeBlock("age_size", "basic"));
  EXPECT_EQ(2u, manager.objects().size());
}

TEST_F(SizeWeightTest, GetSizeWeightMatchesTheExactLabel) {
  Load({"@size_weight twice", "type none", "@size_weight Twice", "type basic", "a 1", "b 1"});
  sizeweights::Manager& manager = sizeweights::Manager::Instance();
  manager.Validate();
  ASSERT_EQ(2u, manager.objects().size());
  EXPECT_EQ(manager.objects()[0], manager.GetSizeWeight("twice"));
  EXPECT_EQ(manager.objects()[1], manager.GetSizeWeight("Twice"));
  EXPECT_FALSE(manager.GetSizeWeight("TWICE"));
  EXPECT_FALSE(manager.GetSizeWeight("other"));
}

}  // namespace
}  // namespace korvel
