// Age sizes from growth curves: von Bertalanffy, Schnute and none, their sizes and weights at the fractional age
// of the running time step, the validation and build messages, the factory keywords and the look-up by label.
#include "AgeSizes/AgeSize.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "AgeSizes/AgeSizeFixture.h"
#include "AgeSizes/Children/None.h"
#include "AgeSizes/Children/VonBertalanffy.h"
#include "AgeSizes/Factory.h"

namespace korvel {
namespace {

using Lines = std::vector<std::string>;
using testing::MinimalModel;

// Ages 0 to 10 in one time step.
const MinimalModel kOneStep = MinimalModel().Years(2000, 2001).Ages(0, 10).TimeSteps("one");
const MinimalModel kThreeSteps = MinimalModel().Years(2000, 2001).Ages(0, 10).TimeSteps("a b c");

// ln 2, so that exp(-k (t - t0)) is a power of one half.
const std::string kLn2 = "0.6931471805599453";

class AgeSizeTest : public testing::AgeSizeFixture {};

struct CurveCase {
  const char* name;
  Lines lines;
  unsigned age;
  double size;
  double weight;
};

Lines Curve(const std::string& type, const Lines& parameters) {
  Lines lines = {"@age_size growth", "type " + type};
  lines.insert(lines.end(), parameters.begin(), parameters.end());
  return lines;
}

TEST_F(AgeSizeTest, SizesAndWeightsAtAge) {
  const Lines von_bertalanffy = {"linf 100", "k " + kLn2, "t0 0", "cv 0.1"};
  auto vb = [&](const Lines& extra) {
    Lines parameters = von_bertalanffy;
    parameters.insert(parameters.end(), extra.begin(), extra.end());
    return Curve("von_bertalanffy", parameters);
  };
  const Lines schnute = {"y1 10", "y2 50", "tau1 1", "tau2 10", "a " + kLn2, "cv 0.1"};
  auto sch = [&](const Lines& extra) {
    Lines parameters = schnute;
    parameters.insert(parameters.end(), extra.begin(), extra.end());
    return Curve("schnute", parameters);
  };

  const std::vector<CurveCase> cases = {
      // x = -ln2 (1 - 0), size = 100 (1 - 1/2) = 50. With by_length false cv 0.1 is handed on:
      // 1000 x 0.001 x 50^2 = 2500, times (1 + 0.01)^(0.5 x 2 x 1) = 2525.
      {"vb by_length false", vb({"size_weight square", "by_length false"}), 1, 50, 2525},
      // by_length true at age 1: cv = (1 / 1) x (50 x 0.1) = 5, so 2500 x (1 + 25) = 65000.
      {"vb by_length true", vb({"size_weight square"}), 1, 50, 65000},
      // linf 80, k = ln2 / 4 at age 4: size 80 x (1 - 1/2) = 40; cv = (1 / 4) x (40 x 0.1) = 1.0;
      // 1000 x 0.001 x 1600 = 1600, times (1 + 1) = 3200.
      {"vb by_length at age 4",
       Curve("von_bertalanffy", {"linf 80", "k 0.17328679513998632", "t0 0", "cv 0.1", "size_weight square"}), 4, 40,
       3200},
      // Age 0 with t0 -1: x = -ln2 (0 + 1), size 50; the cv is handed on unchanged (0.1), not divided by 0: 2525.
      {"vb by_length at age 0",
       Curve("von_bertalanffy", {"linf 100", "k " + kLn2, "t0 -1", "cv 0.1", "size_weight square"}), 0, 50, 2525},
      // Proportion 0.5: t = 1.5, size = 100 (1 - 2^-1.5) = 64.64466094067262.
      {"vb half way through the year", vb({"size_weight unit", "time_step_proportions 0.5"}), 1, 64.64466094067262, 1},
      // k 0.3, t0 0.5, age 0: x = 0.15, the size is negative and returned as 0, which weighs 0.
      {"vb before t0", Curve("von_bertalanffy", {"linf 100", "k 0.3", "t0 0.5", "size_weight square"}), 0, 0, 0},
      // k 2, t0 6, age 1: x = 10.0 is still allowed; the size is negative, so 0.
      {"vb at the limit", Curve("von_bertalanffy", {"linf 100", "k 2", "t0 6", "size_weight unit"}), 1, 0, 1},
      // b = 1 is linear in the growth fraction: y1 at tau1, y2 at tau2.
      {"schnute at tau1", sch({"b 1", "size_weight unit"}), 1, 10, 1},
      {"schnute at tau2", sch({"b 1", "size_weight unit"}), 10, 50, 1},
      // t = 2: f = (1 - 2^-1) / (1 - 2^-9) = 0.5 / (511 / 512) = 256 / 511; size = 10 + 40 x 256 / 511.
      {"schnute linear", sch({"b 1", "size_weight unit"}), 2, 30.03913894324853, 1},
      // b = 2: size = (100 + 2400 x 256 / 511)^(1/2) = 1302.3483365949119^(1/2) = 36.08806363044312.
      {"schnute b 2", sch({"b 2", "size_weight unit"}), 2, 36.08806363044312, 1},
      // tau1 5, a 1, age 0: f = (1 - e^5) / (1 - e^-5) = -148.41, so 100 + 2400 f < 0: no size, returned as 0.
      {"schnute before any growth",
       Curve("schnute", {"y1 10", "y2 50", "tau1 5", "tau2 10", "a 1", "b 2", "size_weight unit"}), 0, 0, 1},
      // y1 0 is a valid size: size = 50 (0 + 1 x 256 / 511)^(1/2) = 800 / 511^(1/2).
      {"schnute from size 0",
       Curve("schnute", {"y1 0", "y2 50", "tau1 1", "tau2 10", "a " + kLn2, "b 2", "size_weight unit"}), 2,
       35.38991641630471, 1},
      // The Schnute weight hands cv on whatever by_length says: 1000 x 0.001 x 10^2 x (1 + 0.01) = 101.
      {"schnute weight", sch({"b 1", "size_weight square", "by_length true"}), 1, 10, 101},
      {"none", Curve("none", {"time_step_proportions 0.5"}), 3, 1, 1},
  };
  for (const CurveCase& test : cases) {
    SCOPED_TRACE(test.name);
    Clear();
    auto growth = Built(test.lines, kOneStep);
    ASSERT_TRUE(growth);
    EXPECT_NEAR(test.size, growth->mean_size(2000, test.age).value(), 1e-9);
    EXPECT_NEAR(test.weight, growth->mean_weight(2001, test.age).value(), 1e-9);
  }
}

TEST_F(AgeSizeTest, EnormousExponentEndsTheRun) {
  // k 2, t0 6, age 0: x = -2 (0 - 6) = 12 > 10.
  auto growth = Built(Curve("von_bertalanffy", {"linf 100", "k 2", "t0 6", "size_weight unit"}), kOneStep);
  const std::string message =
      "Fatal error in age-size relationship: exp(-k*(age-t0)) is enormous. The k or t0 parameters are probably "
      "wrong.";
  EXPECT_EQ(message, FatalMessage([&] { growth->mean_size(2000, 0); }));
  EXPECT_EQ(message, FatalMessage([&] { growth->mean_weight(2000, 0); }));
}

TEST_F(AgeSizeTest, ValidationAndBuildMessages) {
  struct ErrorCase {
    Lines lines;
    MinimalModel model;
    std::string message;
  };
  const Lines vb = {"linf 100", "k 0.3", "t0 0", "size_weight unit"};
  auto with = [](Lines lines, const std::string& line) {
    lines.push_back(line);
    return lines;
  };
  const Lines sch = {"y1 10", "y2 50", "tau1 1", "tau2 10"};
  const std::vector<ErrorCase> cases = {
      {Curve("von_bertalanffy", {"linf 0", "k 0.3", "t0 0", "size_weight unit"}), kOneStep,
       "At line 3 of file t.txt: linf(0) cannot be less than or equal to 0.0"},
      {Curve("von_bertalanffy", {"linf 100", "k -0.1", "t0 0", "size_weight unit"}), kOneStep,
       "At line 4 of file t.txt: k(-0.1) cannot be less than or equal to 0.0"},
      {Curve("von_bertalanffy", {"linf 100", "k 0.3", "t0 0", "size_weight nope"}), kOneStep,
       "At line 6 of file t.txt: size_weight names no size weight labelled nope: the size weight labels are unit, "
       "square"},
      {Curve("schnute", with(with(with(sch, "a 0"), "b 1"), "size_weight unit")), kOneStep,
       "At line 7 of file t.txt: a(0) cannot be less than or equal to 0.0"},
      {Curve("schnute", with(with(with(sch, "a 1"), "b 0.5"), "size_weight unit")), kOneStep,
       "At line 8 of file t.txt: b(0.5) cannot be less than 1.0"},
      // Equal ages would divide the growth fraction by 1 - exp(0) = 0.
      {Curve("schnute", {"y1 10", "y2 50", "tau1 3", "tau2 3", "a 1", "b 1", "size_weight unit"}), kOneStep,
       "At line 6 of file t.txt: tau2(3) cannot be equal to tau1 (3)"},
      // A negative size has no real power for a fractional b.
      {Curve("schnute", {"y1 -1", "y2 50", "tau1 1", "tau2 10", "a 1", "b 1.5", "size_weight unit"}), kOneStep,
       "At line 3 of file t.txt: y1 (-1) cannot be less than 0.0"},
      {Curve("schnute", {"y1 10", "y2 -0.5", "tau1 1", "tau2 10", "a 1", "b 1.5", "size_weight unit"}), kOneStep,
       "At line 4 of file t.txt: y2 (-0.5) cannot be less than 0.0"},
      {Curve("schnute", with(with(with(sch, "a 1"), "b 1"), "size_weight Unit")), kOneStep,
       "At line 9 of file t.txt: size_weight names no size weight labelled Unit: the size weight labels are unit, "
       "square"},
      // The count is checked before any value.
      {Curve("von_bertalanffy", with(vb, "time_step_proportions 0.0 1.5")), kThreeSteps,
       "At line 7 of file t.txt: time_step_proportions: 2 values are given, one per time step of the model, but the "
       "model has 3 time steps (a, b, c)"},
      {Curve("von_bertalanffy", with(vb, "time_step_proportions 0.0 1.0 1.5")), kThreeSteps,
       "At line 7 of file t.txt: time_step_proportions value (1.5) must be in the range 0.0-1.0"},
      {Curve("none", {"time_step_proportions -0.1"}), kOneStep,
       "At line 3 of file t.txt: time_step_proportions value (-0.1) must be in the range 0.0-1.0"},
  };
  for (const ErrorCase& test : cases) {
    SCOPED_TRACE(test.message);
    EXPECT_EQ(test.message, BuildError(test.lines, test.model));
  }
}

// Where the Schnute formula overflows in floating point (0 x inf, inf / inf, 0 / 0, inf - inf) although the curve
// itself is finite, the size is still a number; a size truly beyond the range of a double ends the build.
TEST_F(AgeSizeTest, SchnuteSizesStayFiniteWhereTheFormulaOverflows) {
  struct OverflowCase {
    const char* name;
    Lines parameters;
    unsigned age;
    double size;
  };
  const std::vector<OverflowCase> cases = {
      // Equal sizes: the curve is 30 everywhere. At age 0, e^(-100 (0 - 10)) = e^1000 overflows, so the formula
      // would give 0 x inf.
      {"flat curve, age 0", {"y1 30", "y2 30", "tau1 10", "tau2 20", "a 100", "b 1.5"}, 0, 30},
      {"flat curve, age 10", {"y1 30", "y2 30", "tau1 10", "tau2 20", "a 100", "b 1.5"}, 10, 30},
      // The same overflow with y1 < y2: f is hugely negative and the size is 0.
      {"rising curve far before tau1", {"y1 10", "y2 50", "tau1 10", "tau2 20", "a 100", "b 1.5"}, 0, 0},
      // tau2 2 and t both far below tau1 10: e^800 and e^(100 (10 - t)) both overflow (inf / inf), while
      // f = e^(-100 (t - 2)) (1 - e^-(100 (10 - t))) / (1 - e^-800).
      // At t = tau2 = 2, f = 1 and the size is y2.
      {"both exponentials overflow, at tau2", {"y1 10", "y2 50", "tau1 10", "tau2 2", "a 100", "b 2"}, 2, 50},
      // At t = 1, f = e^100 (to 1e-300): size = 50 (0.2^2 + (1 - 0.2^2) e^100)^(1/2) = 50 (0.04 + 0.96 e^100)^(1/2).
      {"both exponentials overflow, before tau2",
       {"y1 10", "y2 50", "tau1 10", "tau2 2", "a 100", "b 2"},
       1,
       2.539976602325054e+23},
      // a (tau2 - tau1) = 9e-20, so e^-(9e-20) rounds to 1 and the formula gives 0 / 0. The curve is straight
      // there, f = (4 - 1) / (10 - 1) = 1/3: size = (100 + 2400 / 3)^(1/2) = 30.
      {"no curvature", {"y1 10", "y2 50", "tau1 1", "tau2 10", "a 1e-20", "b 2"}, 4, 30},
      // 1000^200 overflows; at t = tau2, f = 1 and the size is y2.
      {"large b", {"y1 10", "y2 1000", "tau1 1", "tau2 10", "a " + kLn2, "b 200"}, 10, 1000},
  };
  for (const OverflowCase& test : cases) {
    SCOPED_TRACE(test.name);
    Clear();
    Lines parameters = test.parameters;
    parameters.push_back("size_weight square");
    auto growth = Built(Curve("schnute", parameters), kOneStep);
    ASSERT_TRUE(growth);
    double tolerance = 1e-9 * std::max(1.0, test.size);
    EXPECT_NEAR(test.size, growth->mean_size(2000, test.age).value(), tolerance);
    // 1000 x 0.001 x size^2, uncorrected with cv 0.
    EXPECT_NEAR(test.size * test.size, growth->mean_weight(2000, test.age).value(), tolerance * test.size * 2);
  }

  // y1 > y2 with e^1000 overflowing at age 0: size = 50 (0.2 + 0.8 e^1000) with b 1, far beyond a double.
  EXPECT_EQ(
      "At line 1 in file t.txt: growth: the mean size at age 0 (t = 0) is too large to compute. The y1, y2, tau1, "
      "tau2, a or b parameters are probably wrong",
      BuildError(Curve("schnute", {"y1 50", "y2 10", "tau1 10", "tau2 20", "a 100", "b 1", "size_weight unit"}),
                 kOneStep));
}

TEST_F(AgeSizeTest, ProportionsAtBothEndsAreAccepted) {
  EXPECT_EQ("no error", BuildError(Curve("none", {"time_step_proportions 0.0 1.0 0.5"}), kThreeSteps));
}

TEST_F(AgeSizeTest, EstimablesAreRegistered) {
  auto vb = Built(Curve("von_bertalanffy", {"linf 100", "k 0.3", "t0 0", "size_weight unit"}), kOneStep);
  for (const char* name : {"linf", "k", "t0", "cv"}) EXPECT_EQ(Estimable::kSingle, vb->GetEstimableType(name));
  // The estimable is linf itself: the sizes the curve works out when it builds follow it, 200 (1 - e^-0.3). No
  // estimate or project can reach an age size, so its sizes are worked out only then.
  *vb->GetEstimable("linf") = 200.0;
  vb->Build();
  EXPECT_NEAR(200.0 * (1.0 - 0.7408182206817179), vb->mean_size(2000, 1).value(), 1e-9);

  Clear();
  auto schnute =
      Built(Curve("schnute", {"y1 10", "y2 50", "tau1 1", "tau2 10", "a 1", "b 1", "size_weight unit"}), kOneStep);
  for (const char* name : {"y1", "y2", "tau1", "tau2", "a", "b", "cv"})
    EXPECT_EQ(Estimable::kSingle, schnute->GetEstimableType(name));
}

TEST_F(AgeSizeTest, FactoryKeywords) {
  agesizes::Manager& manager = agesizes::Manager::Instance();
  for (const char* type : {"age_size", "age_sizes"}) {
    for (const char* sub_type : {"data", "none", "schnute", "von_bertalanffy"}) {
      SCOPED_TRACE(std::string(type) + "." + sub_type);
      auto created = MakeBlock(type, sub_type);
      ASSERT_TRUE(created);
      EXPECT_EQ(created, manager.objects().back());
    }
  }
  ASSERT_EQ(8u, manager.objects().size());
  EXPECT_TRUE(std::dynamic_pointer_cast<agesizes::VonBertalanffy>(manager.objects()[3]));
  for (const char* rejected : {"logistic", "", "None"}) EXPECT_FALSE(agesizes::Factory::Create(rejected));
  EXPECT_EQ(8u, manager.objects().size());
}

TEST_F(AgeSizeTest, GetAgeSizeMatchesTheExactLabel) {
  Load({"@age_size twice", "type none", "@age_size Twice", "type none"}, kOneStep);
  agesizes::Manager& manager = agesizes::Manager::Instance();
  manager.Validate();
  ASSERT_EQ(2u, manager.objects().size());
  EXPECT_EQ(manager.objects()[0], manager.GetAgeSize("twice"));
  EXPECT_EQ(manager.objects()[1], manager.GetAgeSize("Twice"));
  EXPECT_FALSE(manager.GetAgeSize("TWICE"));
}

TEST_F(AgeSizeTest, NeutralAgeSizeBuildsWithoutValidation) {
  // The partition creates these for categories without an age size and only builds them.
  Load({}, kThreeSteps);
  auto neutral = agesizes::Factory::Create("none");
  neutral->Build();
  EXPECT_EQ(1.0, neutral->mean_size(2000, 0).value());
  EXPECT_EQ(1.0, neutral->mean_weight(2000, 10).value());
}

}  // namespace
}  // namespace korvel
