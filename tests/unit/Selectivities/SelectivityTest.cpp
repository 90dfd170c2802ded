// Selectivity curves: the value of every curve at chosen ages, the cache and its refresh at reset, the taped
// dependence on the parameters, the products with the mean weights, the validation messages, the estimables, the
// factory keywords and the look-up by label.
#include "Selectivities/Selectivity.h"

#include <gtest/gtest.h>

#include <adolc/drivers/drivers.h>
#include <adolc/taping.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Model/Model.h"
#include "ModelFixture.h"
#include "Selectivities/Children/Logistic.h"
#include "Selectivities/Factory.h"
#include "Selectivities/Manager.h"
#include "Selectivities/SelectedWeights.h"

namespace korvel {
namespace {

// The curves read the ages of the one model, set for these tests and given back afterwards.
class SelectivityTest : public testing::ModelFixture {
 protected:
  void SetUp() override {
    saved_min_age_ = Model::Instance()->min_age();
    saved_max_age_ = Model::Instance()->max_age();
    testing::ModelAccess::SetAges(1, 10);
    ModelFixture::SetUp();
  }
  void TearDown() override {
    ModelFixture::TearDown();
    testing::ModelAccess::SetAges(saved_min_age_, saved_max_age_);
  }

  // The curve from "@selectivity s" (line 1) and the given lines (lines 2, 3, ...), loaded, not validated.
  static std::shared_ptr<Selectivity> Loaded(const std::vector<std::string>& lines) {
    selectivities::Manager::Instance().RemoveAllObjects();
    std::vector<std::string> block = {"@selectivity s"};
    block.insert(block.end(), lines.begin(), lines.end());
    Load(block);
    return selectivities::Manager::Instance().objects().back();
  }
  static std::shared_ptr<Selectivity> Built(const std::vector<std::string>& lines) {
    auto selectivity = Loaded(lines);
    selectivity->Validate();
    selectivity->Build();
    return selectivity;
  }

  unsigned saved_min_age_ = 0;
  unsigned saved_max_age_ = 0;
};

struct ValueCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<unsigned> ages;
  std::vector<double> expected;
};

// The model's ages are 1 to 10 in every case.
TEST_F(SelectivityTest, CurveValues) {
  const std::vector<ValueCase> cases = {
      {"constant, also outside the model's ages", {"type constant", "c 0.7"}, {1, 10, 0, 50}, {0.7, 0.7, 0.7, 0.7}},
      // Selected from the edge itself.
      {"knife edge", {"type knife_edge", "e 3"}, {1, 2, 3, 10}, {0, 0, 1, 1}},
      {"knife edge between ages", {"type knife_edge", "e 2.5", "alpha 2"}, {2, 3, 4}, {0, 2, 2}},
      // t = (5 - age) / 2: t = 2 gives 1 / (1 + 361); t = 1 gives 1 / 20; t = 0 gives 1/2; t = -1 gives 19/20.
      {"logistic", {"type logistic", "a50 5", "ato95 2"}, {1, 3, 5, 7}, {1.0 / 362, 0.05, 0.5, 0.95}},
      // t = (5.5 - age) / 0.5 = 11 - 2 age: age 2 has t = 7 (cut to 0), age 3 t = 5 (formula: 1 / (1 + 19^5),
      // 19^5 = 2476099), age 8 t = -5 (formula: 19^5 / (19^5 + 1)), age 9 t = -7 (cut to alpha).
      {"logistic cut-offs",
       {"type logistic", "a50 5.5", "ato95 0.5"},
       {2, 3, 8, 9},
       {0, 1.0 / 2476100, 2476099.0 / 2476100, 1}},
      {"logistic alpha", {"type logistic", "a50 5", "ato95 2", "alpha 2"}, {5, 7}, {1, 1.9}},
      // One minus the logistic values above.
      {"inverse logistic", {"type inverse_logistic", "a50 5", "ato95 2"}, {3, 5, 7}, {0.95, 0.5, 0.05}},
      // alpha 2 minus twice the logistic cut-off values: 2 at t = 7, 0 at t = -7.
      {"inverse logistic cut-offs",
       {"type inverse_logistic", "a50 5.5", "ato95 0.5", "alpha 2"},
       {2, 3, 8, 9},
       {2, 2 - 2.0 / 2476100, 2.0 / 2476100, 0}},
      // L(a) = 1 / (1 + 19^(4 - a)): L(3) = 0.05, L(4) = 0.5, L(5) = 0.95. Age 3 = l: L(3); age 4: (0.5 - 0.05) /
      // (1 - 0.05); age 5: (0.95 - 0.5) / (1 - 0.5) = 0.9; from h = 6 up: alpha.
      {"logistic producing",
       {"type logistic_producing", "l 3", "h 6", "a50 4", "ato95 1"},
       {2, 3, 4, 5, 6, 10},
       {0, 0.05, 0.45 / 0.95, 0.9, 1, 1}},
      // L(a) = 1 / (1 + 19^(2 - 2a)): L(1) = 1/2, L(2) = 361/362, L(3) = 130321/130322. Age 2: alpha (L(2) - 1/2) /
      // (1/2) = 2 x 360/362; age 3: alpha (1 - (1/130322) / (1/362)) = 2 x 129960/130322; age 4: L(3) > 0.9999, so
      // exactly alpha.
      {"logistic producing saturates",
       {"type logistic_producing", "l 1", "h 10", "a50 1", "ato95 0.5", "alpha 2"},
       {1, 2, 3, 4},
       {1, 720.0 / 362, 2 * 129960.0 / 130322, 2}},
      // h below l: 0 below l, alpha from l up.
      {"logistic producing with h below l",
       {"type logistic_producing", "l 5", "h 3", "a50 4", "ato95 1"},
       {3, 4, 5, 6},
       {0, 0, 1, 1}},
      // 2 x 2^-((age - 5) / sigma)^2 with sigma 2 below 5 and 4 from 5 up: age 1: 2 x 2^-4; age 3 and 9: one
      // sigma away, 1; age 7: 2 x 2^-(1/4).
      {"double normal",
       {"type double_normal", "mu 5", "sigma_l 2", "sigma_r 4", "alpha 2"},
       {1, 3, 5, 7, 9},
       {0.125, 1, 2, 2 * std::pow(2.0, -0.25), 1}},
      // Up to x0 = 5: 2 x 0.5 x 0.5^((age - 5) / 2): 4 at age 1, 2 at age 3, alpha y0 = 1 at age 5. Above it:
      // 2 x 0.5 x 2^((age - 5) / 4): 2^(1/4) at age 6, 2^(1/2) at age 7, alpha y2 = 2 at x2 = 9.
      {"double exponential",
       {"type double_exponential", "x0 5", "x1 7", "x2 9", "y0 0.5", "y1 0.25", "y2 1", "alpha 2"},
       {1, 3, 5, 6, 7, 9},
       {4, 2, 1, std::pow(2.0, 0.25), std::sqrt(2.0), 2}},
      // The first value belongs to min_age; ages outside the model read 0.
      {"all values",
       {"type all_values", "v 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0"},
       {0, 1, 2, 10, 11},
       {0, 0.1, 0.2, 1.0, 0}},
      {"all values bounded",
       {"type all_values_bounded", "l 3", "h 6", "v 0.2 0.4 0.6"},
       {1, 2, 3, 4, 5, 6, 10},
       {0, 0, 0.2, 0.4, 0.6, 0, 0}},
      {"all values bounded from min_age",
       {"type all_values_bounded", "l 1", "h 3", "v 0.5 0.7"},
       {1, 2, 3},
       {0.5, 0.7, 0}},
      // 0.5; 0.5 + 0.5 x 0.5 = 0.75; 0.75 + 0.25 x 1 = 1; above h the last value of v, 1.
      {"increasing", {"type increasing", "l 2", "h 4", "v 0.5 0.5 1"}, {1, 2, 3, 4, 5, 10}, {0, 0.5, 0.75, 1, 1, 1}},
      // At h: 0.75 + 0.25 x 0.5 = 0.875; above h the last value of v (0.5), not the climbed value.
      {"increasing, last value above h", {"type increasing", "l 2", "h 4", "v 0.5 0.5 0.5"}, {4, 5}, {0.875, 0.5}},
      // The first value already passes alpha, so the climb never starts.
      {"increasing past alpha",
       {"type increasing", "l 2", "h 4", "v 0.8 0.5 0.5", "alpha 0.6"},
       {2, 3, 4, 5},
       {0.8, 0.8, 0.8, 0.5}},
      // h beyond max_age is accepted: 0.5, 0.75, 0.875 at ages 8 to 10.
      {"increasing beyond max_age",
       {"type increasing", "l 8", "h 12", "v 0.5 0.5 0.5 0.5 0.5"},
       {8, 9, 10},
       {0.5, 0.75, 0.875}},
  };
  for (const ValueCase& test : cases) {
    SCOPED_TRACE(test.name);
    auto selectivity = Built(test.lines);
    ASSERT_EQ(test.ages.size(), test.expected.size());
    for (unsigned i = 0; i < test.ages.size(); ++i)
      EXPECT_NEAR(test.expected[i], selectivity->GetResult(test.ages[i]).value(), 1e-12) << "age " << test.ages[i];
  }
}

TEST_F(SelectivityTest, SelectivitiesBlockMakesTheSameCurve) {
  Load({"@selectivities s", "type logistic", "a50 5", "ato95 2"});
  selectivities::Manager::Instance().Validate();
  auto selectivity = selectivities::Manager::Instance().GetSelectivity("s");
  ASSERT_TRUE(std::dynamic_pointer_cast<selectivities::Logistic>(selectivity));
  selectivity->Build();
  EXPECT_NEAR(0.95, selectivity->GetResult(7).value(), 1e-12);
}

TEST_F(SelectivityTest, CacheChangesOnlyAtReset) {
  auto selectivity = Loaded({"type logistic", "a50 5", "ato95 2"});
  selectivity->Validate();
  // Before the first build every age reads 0; the build replaces the ages it computes.
  EXPECT_EQ(0.0, selectivity->GetResult(5).value());
  selectivity->Build();
  EXPECT_NEAR(0.5, selectivity->GetResult(5).value(), 1e-12);

  // An age above max_age gains an entry of 0, which a reset does not compute.
  EXPECT_EQ(0.0, selectivity->GetResult(11).value());

  // A new a50 (as an estimate writes it) shows only after the next reset: at a50 = 3, age 5 has t = -1.
  *selectivity->GetEstimable("a50") = 3.0;
  EXPECT_NEAR(0.5, selectivity->GetResult(5).value(), 1e-12);
  selectivity->Reset();
  EXPECT_NEAR(0.95, selectivity->GetResult(5).value(), 1e-12);
  EXPECT_EQ(0.0, selectivity->GetResult(11).value());
}

TEST_F(SelectivityTest, ValueOnTheTapeDependsOnTheParameters) {
  auto selectivity = Built({"type logistic", "a50 5", "ato95 2"});
  const short tag = 108;
  trace_on(tag);
  *selectivity->GetEstimable("a50") <<= 5.0;
  selectivity->Reset();
  double output = 0.0;
  adouble result = selectivity->GetResult(5) * 1.0;
  result >>= output;
  trace_off();

  // d/da50 of 1 / (1 + 19^((a50 - 5) / 2)) at a50 = 5 is -ln(19) / 2 x 19^0 / (1 + 19^0)^2 = -ln(19) / 8.
  double a50 = 5.0;
  double derivative = 0.0;
  ASSERT_GE(gradient(tag, 1, &a50, &derivative), 0);
  EXPECT_NEAR(-std::log(19.0) / 8.0, derivative, 1e-12);
}

TEST_F(SelectivityTest, ValidationMessages) {
  struct ErrorCase {
    std::vector<std::string> lines;
    std::string source;
    std::string message;
  };
  const std::vector<ErrorCase> cases = {
      {{"type logistic", "a50 5", "ato95 2", "alpha 0"},
       "Logistic",
       "At line 5 of file t.txt: alpha: alpha (0) cannot be less than or equal to 0.0"},
      {{"type logistic", "a50 5", "ato95 -1.5"},
       "Logistic",
       "At line 4 of file t.txt: ato95: ato95 (-1.5) cannot be less than or equal to 0.0"},
      {{"type inverse_logistic", "a50 5", "ato95 2", "alpha -1"},
       "InverseLogistic",
       "At line 5 of file t.txt: alpha: alpha (-1) cannot be less than or equal to 0.0"},
      {{"type inverse_logistic", "a50 5", "ato95 0"},
       "InverseLogistic",
       "At line 4 of file t.txt: ato95: ato95 (0) cannot be less than or equal to 0.0"},
      {{"type logistic_producing", "l 1", "h 5", "a50 3", "ato95 1", "alpha 0"},
       "LogisticProducing",
       "At line 7 of file t.txt: alpha: alpha (0) cannot be less than or equal to 0.0"},
      {{"type logistic_producing", "l 1", "h 5", "a50 3", "ato95 0"},
       "LogisticProducing",
       "At line 6 of file t.txt: ato95: ato95 (0) cannot be less than or equal to 0.0"},
      {{"type double_normal", "mu 5", "sigma_l 1", "sigma_r 1", "alpha 0"},
       "DoubleNormal",
       "At line 6 of file t.txt: alpha: alpha cannot be less than or equal to 0.0"},
      {{"type double_normal", "mu 5", "sigma_l 0", "sigma_r 1"},
       "DoubleNormal",
       "At line 4 of file t.txt: sigma_l: sigma_l cannot be less than or equal to 0.0"},
      {{"type double_normal", "mu 5", "sigma_l 1", "sigma_r -2"},
       "DoubleNormal",
       "At line 5 of file t.txt: sigma_r: sigmal_r cannot be less than or equal to 0.0"},
      {{"type double_exponential", "x0 5", "x1 4", "x2 9", "y0 0.5", "y1 0.25", "y2 1"},
       "DoubleExponential",
       "At line 4 of file t.txt: x1: x1 (4) must be between x0 (5) and x2 (9)"},
      {{"type double_exponential", "x0 5", "x1 9.5", "x2 9", "y0 0.5", "y1 0.25", "y2 1"},
       "DoubleExponential",
       "At line 4 of file t.txt: x1: x1 (9.5) must be between x0 (5) and x2 (9)"},
      {{"type double_exponential", "x0 5", "x1 7", "x2 9", "y0 -0.5", "y1 0.25", "y2 1"},
       "DoubleExponential",
       "At line 6 of file t.txt: y0: y0 (-0.5) is less than 0.0"},
      {{"type double_exponential", "x0 5", "x1 7", "x2 9", "y0 0.5", "y1 -0.25", "y2 1"},
       "DoubleExponential",
       "At line 7 of file t.txt: y1: y1 (-0.25) is less than 0.0"},
      {{"type double_exponential", "x0 5", "x1 7", "x2 9", "y0 0.5", "y1 0.25", "y2 -1"},
       "DoubleExponential",
       "At line 8 of file t.txt: y2: y2 (-1) is less than 0.0"},
      {{"type double_exponential", "x0 5", "x1 7", "x2 9", "y0 0.5", "y1 0.25", "y2 1", "alpha 0"},
       "DoubleExponential",
       "At line 9 of file t.txt: alpha: alpha (0) is less than or equal to 0.0"},
      // Settings the curve cannot evaluate: a limb would divide by zero or raise 0 to a power.
      {{"type double_exponential", "x0 5", "x1 5", "x2 9", "y0 0.5", "y1 0.25", "y2 1"},
       "DoubleExponential",
       "At line 4 of file t.txt: x1: x1 (5) cannot equal x0 (5) because the curve up to x0 divides by x1 - x0"},
      {{"type double_exponential", "x0 5", "x1 7", "x2 9", "y0 0", "y1 0.25", "y2 1"},
       "DoubleExponential",
       "At line 6 of file t.txt: y0: y0 cannot be 0.0 because both limbs of the curve divide by it"},
      {{"type double_exponential", "x0 5", "x1 7", "x2 9", "y0 0.5", "y1 0", "y2 1"},
       "DoubleExponential",
       "At line 7 of file t.txt: y1: y1 cannot be 0.0 because the curve up to x0 raises it to a power"},
      {{"type double_exponential", "x0 5", "x1 7", "x2 9", "y0 0.5", "y1 0.25", "y2 0"},
       "DoubleExponential",
       "At line 8 of file t.txt: y2: y2 cannot be 0.0 because the curve above x0 raises it to a power"},
      {{"type all_values", "v 1 1 1"},
       "AllValues",
       "At line 3 of file t.txt: v: Number of 'v' values supplied is not the same as the model age spread.\n"
       "Expected: 10 but got 3"},
      {{"type all_values_bounded", "l 0", "h 3", "v 1 1 1"},
       "AllValuesBounded",
       "At line 3 of file t.txt: l: Parameter 'l' is less than the 'min_age' for the model\nModel 'min_age' is 1 and "
       "'l' is 0"},
      {{"type all_values_bounded", "l 2", "h 11", "v 1"},
       "AllValuesBounded",
       "At line 4 of file t.txt: h: Parameter 'h' is greater than the 'max_age' for the model\n"
       "Model 'max_age' is 10 and 'h' is 11"},
      {{"type all_values_bounded", "l 4", "h 4", "v 1"},
       "AllValuesBounded",
       "At line 3 of file t.txt: l: Parameter 'l' is greater than or equal to parameter 'h'\n'l' = 4 and 'h' = 4"},
      {{"type all_values_bounded", "l 3", "h 6", "v 1 1"},
       "AllValuesBounded",
       "At line 5 of file t.txt: v: Parameter 'v' does not have the right amount of elements n = h - l\n"
       "Expected 3 but got 2"},
      {{"type increasing", "l 2", "h 4", "v 0.5 0.5 1", "alpha 0"},
       "Increasing",
       "At line 6 of file t.txt: alpha: alpha (0) cannot be less than or equal to 0.0"},
      {{"type increasing", "l 0", "h 4", "v 0.5 0.5 1"},
       "Increasing",
       "At line 3 of file t.txt: l: 'l' (0) must be between the model min_age (1) and max_age (10)"},
      {{"type increasing", "l 11", "h 12", "v 0.5 0.5"},
       "Increasing",
       "At line 3 of file t.txt: l: 'l' (11) must be between the model min_age (1) and max_age (10)"},
      {{"type increasing", "l 4", "h 4", "v 0.5"},
       "Increasing",
       "At line 4 of file t.txt: h: 'h' (4) cannot be less than or the same as 'l' (4)"},
      {{"type increasing", "l 2", "h 4", "v 0.5 0.5"},
       "Increasing",
       "At line 5 of file t.txt: v 'v' has incorrect amount of elements\nExpected: 3 but got 2"},
      // The first value outside 0 to 1 is named, counting from 1.
      {{"type increasing", "l 2", "h 4", "v 0.5 1.5 -1"},
       "Increasing",
       "At line 5 of file t.txt: v 'v' element 2 (1.5) is not between 0.0 and 1.0"},
      // Processes and observations multiply fish by a curve: no value may be below 0, though any may be above 1.
      {{"type constant", "c -0.01"}, "Constant", "At line 3 of file t.txt: c: c (-0.01) cannot be less than 0.0"},
      {{"type knife_edge", "e -1", "alpha -2"},
       "KnifeEdge",
       "At line 4 of file t.txt: alpha: alpha (-2) cannot be less than 0.0"},
      {{"type all_values", "v 0 1 2 3 -0.1 5 6 -7 8 9"},
       "AllValues",
       "At line 3 of file t.txt: v: v element 5 (-0.1) cannot be less than 0.0"},
      {{"type all_values_bounded", "l 3", "h 6", "v 0.2 -0.4 0.6"},
       "AllValuesBounded",
       "At line 5 of file t.txt: v: v element 2 (-0.4) cannot be less than 0.0"},
  };
  for (const ErrorCase& test : cases) {
    SCOPED_TRACE(test.message);
    try {
      Built(test.lines);
      ADD_FAILURE() << "no error";
    } catch (const utilities::FatalError& error) {
      EXPECT_EQ(test.message, error.what());
      EXPECT_NE(std::string::npos,
                error.block().find("Source: source/Selectivities/Children/" + test.source + ":DoValidate"))
          << error.block();
    }
  }
}

TEST_F(SelectivityTest, AcceptedWithoutChecks) {
  // No bound on a value above 0, a knife edge's edge, a logistic-producing curve's ages or a double normal's mu.
  for (const std::vector<std::string>& lines : std::vector<std::vector<std::string>>{
           {"type constant", "c 0"},
           {"type constant", "c 3"},
           {"type all_values", "v 0 1 2 3 4 5 6 7 8 9"},
           {"type knife_edge", "e -1", "alpha 0"},
           {"type logistic_producing", "l 0", "h 40", "a50 -3", "ato95 1"},
           {"type double_normal", "mu -4", "sigma_l 1", "sigma_r 1"},
           {"type double_exponential", "x0 5", "x1 9", "x2 9", "y0 0.5", "y1 0.25", "y2 1"},
       }) {
    SCOPED_TRACE(lines[0]);
    EXPECT_EQ("no error", FatalMessage([&] { Built(lines); }));
  }
}

TEST_F(SelectivityTest, Estimables) {
  struct EstimableCase {
    std::vector<std::string> lines;
    std::vector<std::string> singles;
    std::vector<std::string> not_estimable;
  };
  const std::vector<EstimableCase> cases = {
      {{"type constant", "c 1"}, {"c"}, {}},
      {{"type knife_edge", "e 1"}, {"e", "alpha"}, {}},
      {{"type logistic", "a50 5", "ato95 2"}, {"a50", "ato95", "alpha"}, {}},
      {{"type inverse_logistic", "a50 5", "ato95 2"}, {"a50", "ato95", "alpha"}, {}},
      {{"type logistic_producing", "l 1", "h 5", "a50 3", "ato95 1"}, {"a50", "ato95", "alpha"}, {"l", "h"}},
      {{"type double_normal", "mu 5", "sigma_l 1", "sigma_r 1"}, {"mu", "sigma_l", "sigma_r", "alpha"}, {}},
      {{"type double_exponential", "x0 5", "x1 7", "x2 9", "y0 0.5", "y1 0.25", "y2 1"},
       {"x0", "y0", "y1", "y2", "alpha"},
       {"x1", "x2"}},
      {{"type increasing", "l 2", "h 4", "v 0.5 0.5 1"}, {}, {"alpha", "l", "h"}},
  };
  for (const EstimableCase& test : cases) {
    SCOPED_TRACE(test.lines[0]);
    auto selectivity = Built(test.lines);
    for (const std::string& name : test.singles)
      EXPECT_EQ(Estimable::kSingle, selectivity->GetEstimableType(name)) << name;
    for (const std::string& name : test.not_estimable)
      EXPECT_NE("no error", FatalMessage([&] { selectivity->GetEstimableType(name); })) << name;
  }

  // Each value of a list addresses one age: changing the second value of "v" changes age 2 at the next reset.
  auto all_values = Built({"type all_values", "v 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0"});
  ASSERT_EQ(Estimable::kVector, all_values->GetEstimableType("v"));
  (*all_values->GetEstimableVector("v"))[1] = 0.25;
  all_values->Reset();
  EXPECT_NEAR(0.25, all_values->GetResult(2).value(), 1e-12);
  for (const std::vector<std::string>& lines :
       std::vector<std::vector<std::string>>{{"type all_values_bounded", "l 2", "h 4", "v 0.5 0.5"},
                                             {"type increasing", "l 2", "h 4", "v 0.5 0.5 0.5"}}) {
    EXPECT_EQ(Estimable::kVector, Built(lines)->GetEstimableType("v")) << lines[0];
  }
}

TEST_F(SelectivityTest, FactoryKeywords) {
  selectivities::Manager& manager = selectivities::Manager::Instance();
  const std::vector<std::string> types = {
      "all_values", "all_values_bounded", "constant",   "double_exponential", "double_normal",
      "increasing", "inverse_logistic",   "knife_edge", "logistic",           "logistic_producing"};
  for (const std::string& type : types) EXPECT_TRUE(MakeBlock("selectivity", type)) << type;
  EXPECT_TRUE(std::dynamic_pointer_cast<selectivities::Logistic>(MakeBlock("selectivities", "logistic")));
  EXPECT_EQ(types.size() + 1, manager.objects().size());

  // Unknown sub-types and other block types create nothing.
  EXPECT_FALSE(MakeBlock("selectivity", "normal"));
  EXPECT_FALSE(MakeBlock("selectivity", ""));
  EXPECT_FALSE(MakeBlock("process", "logistic"));
  EXPECT_EQ(types.size() + 1, manager.objects().size());
}

TEST_F(SelectivityTest, GetSelectivityMatchesTheExactLabel) {
  Load({"@selectivity twice", "type constant", "c 1", "@selectivity Twice", "type constant", "c 2"});
  selectivities::Manager& manager = selectivities::Manager::Instance();
  manager.Validate();
  ASSERT_EQ(2u, manager.objects().size());
  EXPECT_EQ(manager.objects()[0], manager.GetSelectivity("twice"));
  EXPECT_EQ(manager.objects()[1], manager.GetSelectivity("Twice"));
  EXPECT_FALSE(manager.GetSelectivity("TWICE"));
  EXPECT_FALSE(manager.GetSelectivity("other"));
}

// The products follow the weights they are asked with and, after Reset, the curve's values of the new run; between
// the two they are kept, so that a change of the curve reaches them only through Reset.
TEST_F(SelectivityTest, SelectedWeightsFollowTheWeightsAndTheCurveOfEachRun) {
  auto curve = Built({"type all_values", "v 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1.0"});
  std::vector<adouble> weights(10, 2.0);
  SelectedWeights selected;
  const adouble* products = selected.Of(*curve, weights.data(), 1, 10);
  EXPECT_DOUBLE_EQ(0.2, products[0].value());
  EXPECT_DOUBLE_EQ(2.0, products[9].value());

  // Other weights (another year's): worked out again.
  weights[9] = 3.0;
  products = selected.Of(*curve, weights.data(), 1, 10);
  EXPECT_DOUBLE_EQ(3.0, products[9].value());

  // A new value of the curve is seen after Reset only.
  (*curve->GetEstimableVector("v"))[0] = 0.5;
  curve->Reset();
  EXPECT_DOUBLE_EQ(0.2, selected.Of(*curve, weights.data(), 1, 10)[0].value());
  selected.Reset();
  EXPECT_DOUBLE_EQ(1.0, selected.Of(*curve, weights.data(), 1, 10)[0].value());
}

}  // namespace
}  // namespace korvel
