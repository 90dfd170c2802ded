// The gradient that one tape of the model's objective gives, against central finite differences of the objective.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FishedStock.h"
#include "Minimisers/Children/ADOLC/Callback.h"
#include "Minimisers/Children/ADOLC/KeptTape.h"
#include "ModelFixture.h"
#include "ObjectiveFunction/ObjectiveFunction.h"

namespace korvel {
namespace minimisers {
namespace adolc {
namespace {

class GradientTest : public testing::ModelFixture {
 protected:
  // The fished stock with a lognormal biomass index on its estimated catchability and a multinomial composition.
  static void LoadModel() {
    Load(testing::FishedStock({
        "@observation survey",
        "type biomass",
        "time_step one",
        "time_step_proportion 0.5",
        "likelihood lognormal",
        "categories male",
        "selectivities flat",
        "catchability survey_q",
        "years 2000:2005",
        "obs 5 4.6 4.4 4.1 3.9 3.5",
        "error_value 0.15",
        "@observation ages_2003",
        "type proportions_at_age",
        "time_step one",
        "time_step_proportion 0.5",
        "likelihood multinomial",
        "categories male",
        "selectivities fishery",
        "min_age 1",
        "max_age 6",
        "year 2003",
        "obs 0.05 0.15 0.3 0.25 0.15 0.1",
        "error_value 50",
    }));
    ValidateAndBuild();
  }

  // The objective at the candidates, as the minimiser's callback computes it, outside any tape.
  static double Objective(CallBack& callback, const std::vector<double>& point) {
    std::vector<adouble> candidates(point.begin(), point.end());
    return callback(candidates).value();
  }

  // The gradient from one tape of the objective at the point, recorded as the engine records it.
  static std::vector<double> TapedGradient(CallBack& callback, const std::vector<double>& point) {
    std::vector<adouble> candidates(point.size());
    KeptTape tape(0, static_cast<int>(point.size()), 1, KeptTape::Derivatives::kGradient, false,
                  [&](const std::vector<double>& at, std::vector<double>& values) {
                    for (std::size_t i = 0; i < at.size(); ++i) candidates[i] <<= at[i];
                    adouble objective = callback(candidates);
                    objective >>= values[0];
                  });
    std::vector<double> value(1, 0.0);
    tape.Evaluate(point, value);
    EXPECT_FALSE(tape.last_tape().written_to_file);
    std::vector<double> result;
    EXPECT_GE(tape.Gradient(result), 0);
    tape.Release();
    return result;
  }
};

TEST_F(GradientTest, TapedGradientAgreesWithCentralDifferences) {
  LoadModel();
  CallBack callback;
  // log r0, q, the fishery's a50 and ato95: the start, and two points elsewhere in the bounds.
  const std::vector<std::vector<double>> points = {
      {std::log(1000.0), 0.002, 3.0, 1.5}, {6.0, 0.0015, 2.2, 1.1}, {7.5, 0.003, 4.0, 2.5}};
  for (const std::vector<double>& point : points) {
    SCOPED_TRACE("at log r0 = " + std::to_string(point[0]));
    const std::vector<double> taped = TapedGradient(callback, point);
    for (std::size_t i = 0; i < point.size(); ++i) {
      const double step = 1e-5 * std::fabs(point[i]);
      std::vector<double> above = point;
      std::vector<double> below = point;
      above[i] += step;
      below[i] -= step;
      const double central = (Objective(callback, above) - Objective(callback, below)) / (above[i] - below[i]);
      EXPECT_NEAR(central, taped[i], 1e-6 * std::fabs(central)) << "component " << i;
    }
  }
}

// Whether the last model run capped a catch: its penalty is then one of the objective's components.
bool CatchCapped() {
  for (const objective::Score& component : ObjectiveFunction::Instance()->score_list())
    if (component.label_ == "penalty->catch_penalty(fishing)") return true;
  return false;
}

TEST_F(GradientTest, AKeptTapeGivesWhatANewTapeGivesWhereTheCatchesReachTheirCap) {
  LoadModel();
  CallBack callback;
  std::vector<adouble> candidates(4);
  auto record = [&](const std::vector<double>& point, std::vector<double>& values) {
    for (std::size_t i = 0; i < point.size(); ++i) candidates[i] <<= point[i];
    adouble objective = callback(candidates);
    objective >>= values[0];
  };
  // r0 e^7.5 gives the catches; e^4 (55 recruits a year) cannot give them within u_max; a50 9 and ato95 0.6 put
  // the fishery's young ages beyond the logistic's cut-off too.
  const std::vector<double> start = {7.5, 0.002, 3.0, 1.5};
  const std::vector<double> capped = {4.0, 0.002, 9.0, 0.6};
  KeptTape kept(0, 4, 1, KeptTape::Derivatives::kGradient, false, record);
  std::vector<double> value(1, 0.0), kept_gradient, fresh_gradient;
  kept.Evaluate(start, value);
  ASSERT_FALSE(CatchCapped());
  kept.Evaluate(capped, value);
  kept.Gradient(kept_gradient);
  EXPECT_EQ(1, kept.recordings());

  KeptTape fresh(1, 4, 1, KeptTape::Derivatives::kGradient, false, record);
  std::vector<double> fresh_value(1, 0.0);
  fresh.Evaluate(capped, fresh_value);
  ASSERT_TRUE(CatchCapped());
  fresh.Gradient(fresh_gradient);
  EXPECT_EQ(fresh_value, value);
  EXPECT_EQ(fresh_gradient, kept_gradient);
  kept.Release();
  fresh.Release();
}

}  // namespace
}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
