// The simulated observation report: the block it writes for each simulation candidate reads back, in place of the
// observation it was drawn from, as that observation with the candidate's simulated values, and scores.
#include "Reports/Children/SimulatedObservation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Doubles/TestReport.h"
#include "ModelFixture.h"
#include "ObjectiveFunction/ObjectiveFunction.h"
#include "Observations/Manager.h"
#include "Reports/Manager.h"
#include "Utilities/RandomNumberGenerator.h"

namespace korvel {
namespace {

using Lines = std::vector<std::string>;

class SimulatedObservationTest : public testing::ModelFixture {
 protected:
  // Ages 1 to 3 filled by recruitment and ageing, thinned by mortality; a survey index (normal) and the proportions
  // at age of 2001 (multinomial) are taken in the one time step.
  static Lines Model() {
    return testing::MinimalModel().Then({"@time_step one",
                                         "processes recruitment ageing mortality",
                                         "@recruitment recruitment",
                                         "type constant",
                                         "categories male",
                                         "proportions 1",
                                         "age 1",
                                         "r0 1000",
                                         "@ageing ageing",
                                         "categories male",
                                         "@mortality mortality",
                                         "type constant_rate",
                                         "categories male",
                                         "m 0.2",
                                         "selectivities all",
                                         "@selectivity all",
                                         "type constant",
                                         "c 1",
                                         "@catchability q",
                                         "q 0.001"});
  }
  static Lines Observations() {
    return {"@observation survey",
            "type abundance",
            "time_step one",
            "likelihood normal",
            "categories male",
            "selectivities all",
            "catchability q",
            "years 2000 2001",
            "obs 1 1",
            "error_value 0.2",
            "@observation ages",
            "type proportions_at_age",
            "time_step one",
            "likelihood multinomial",
            "categories male",
            "selectivities all",
            "min_age 1",
            "max_age 3",
            "year 2001",
            "obs 0.5 0.3 0.2",
            "error_value 30"};
  }

  // Through a file, as a user would read it back: the loader drops the comment lines while it reads a file.
  static void LoadFile(const std::string& name, const Lines& lines, const std::string& text) {
    std::string contents;
    for (const std::string& line : lines) contents += line + "\n";
    testsupport::WriteFile(name, contents + text);
    configuration::Loader().LoadConfigFile(name);
  }

  // The report's text for the candidate just run, as the report thread writes it.
  static std::string Written(const std::string& label) {
    for (const std::shared_ptr<Report>& report : reports::Manager::Instance().objects()) {
      if (report->label() != label) continue;
      testsupport::CapturedStandardOutput output;
      report->Execute();
      if (report->ready_for_writing()) report->FlushCache();
      return output.text();
    }
    return "no report " + label;
  }

  // Every observed value of both observations, years ascending.
  static std::vector<double> Observed() {
    std::vector<double> values;
    for (const char* label : {"survey", "ages"}) {
      for (const auto& year : observations::Manager::Instance().GetObservation(label)->comparisons())
        for (const observations::Comparison& comparison : year.second) values.push_back(comparison.observed.value());
    }
    return values;
  }
};

TEST_F(SimulatedObservationTest, EachCandidatesBlocksReadBackAsTheObservationsWithThatCandidatesValues) {
  Load(Join(Join(Model(), Observations()),
            {"@report survey_simulated", "type simulated_observation", "observation survey", "@report ages_simulated",
             "type simulated_observation", "observation ages"}));
  testing::ModelAccess::SetRunMode(RunMode::kSimulation);
  utilities::RandomNumberGenerator::Instance().Reset();
  ValidateAndBuild();

  testsupport::ScratchDirectory directory;
  std::vector<std::string> blocks;
  std::vector<std::vector<double>> simulated;
  for (int candidate = 1; candidate <= 3; ++candidate) {
    Model::Instance()->FullIteration();
    simulated.push_back(Observed());
    blocks.push_back(Written("survey_simulated") + Written("ages_simulated"));
  }
  // Every candidate draws its own values.
  EXPECT_NE(simulated[0], simulated[1]);
  EXPECT_NE(simulated[1], simulated[2]);

  for (std::size_t candidate = 0; candidate < blocks.size(); ++candidate) {
    SCOPED_TRACE("candidate " + std::to_string(candidate + 1) + ":\n" + blocks[candidate]);
    Clear();
    LoadFile(directory.File("candidate.txt"), Model(), blocks[candidate]);
    testing::ModelAccess::SetRunMode(RunMode::kBasic);
    {
      // The drawn proportions are rounded to six digits, so their total may miss 1 by more than the tolerance.
      testsupport::CapturedStandardOutput warnings;
      ValidateAndBuild();
    }
    ASSERT_EQ(2u, observations::Manager::Instance().objects().size());
    Model::Instance()->FullIteration();
    ObjectiveFunction::Instance()->CalculateScore();

    const std::vector<double> reloaded = Observed();
    ASSERT_EQ(simulated[candidate].size(), reloaded.size());
    // Written with six significant digits.
    for (std::size_t i = 0; i < reloaded.size(); ++i)
      EXPECT_NEAR(simulated[candidate][i], reloaded[i], 1e-5 * std::fabs(simulated[candidate][i]) + 1e-12) << i;
    EXPECT_TRUE(std::isfinite(ObjectiveFunction::Instance()->score().value()));
  }
}

}  // namespace
}  // namespace korvel
