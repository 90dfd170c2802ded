// The report factory: each "type" keyword makes its report type with its run modes and state, held by the
// reports manager; anything else makes nothing.
#include "Reports/Factory.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "Factory.h"
#include "ModelFixture.h"
#include "Reports/Children/CategoryInfo.h"
#include "Reports/Children/DerivedQuantity.h"
#include "Reports/Children/Estimable.h"
#include "Reports/Children/EstimateSummary.h"
#include "Reports/Children/EstimateValue.h"
#include "Reports/Children/MCMCChain.h"
#include "Reports/Children/ObjectiveFunction.h"
#include "Reports/Children/Observation.h"
#include "Reports/Children/Partition.h"
#include "Reports/Children/PartitionMeanWeight.h"
#include "Reports/Children/Selectivity.h"
#include "Reports/Children/SimulatedObservation.h"
#include "Reports/Manager.h"

namespace korvel {
namespace {

// Each test counts the reports manager's objects, so it relies on the manager holding no reports
// when the test begins.
class ReportFactoryTest : public testing::ModelFixture {};

TEST_F(ReportFactoryTest, EachKeywordMakesItsReportWithItsRunModesAndState) {
  // The type is held by reference because std::type_info cannot be copied; typeid results live for
  // the whole program, so the reference stays valid.
  struct Case {
    std::string keyword;
    const std::type_info& type;
    int run_mode;
    State::Type state;
  };
  // A case's expected run mode is the sum of these values, compared whole with run_mode(), so a
  // report with one mode too many or too few fails.
  const int basic = RunMode::kBasic;
  const int estimation = RunMode::kEstimation;
  const int mcmc = RunMode::kMCMC;
  const int simulation = RunMode::kSimulation;
  const int profiling = RunMode::kProfiling;
  const int projection = RunMode::kProjection;
  // Every keyword of the factory, in its table's order.
  const std::vector<Case> cases = {
      {"category_info", typeid(reports::CategoryInfo), basic, State::kFinalise},
      {"derived_quantity", typeid(reports::DerivedQuantity), basic + projection, State::kFinalise},
      {"estimable", typeid(reports::Estimable), basic + estimation + profiling + projection, State::kExecute},
      {"estimate_summary", typeid(reports::EstimateSummary), basic + estimation, State::kFinalise},
      {"estimate_value", typeid(reports::EstimateValue), estimation + profiling, State::kFinalise},
      {"mcmc_chain", typeid(reports::MCMCChain), mcmc, State::kFinalise},
      {"partition", typeid(reports::Partition), basic + projection, State::kExecute},
      {"partition_mean_weight", typeid(reports::PartitionMeanWeight), basic, State::kFinalise},
      {"objective_function", typeid(reports::ObjectiveFunction), basic + estimation + projection, State::kFinalise},
      {"observation", typeid(reports::Observation), basic, State::kPostExecute},
      {"simulated_observation", typeid(reports::SimulatedObservation), simulation, State::kIterationComplete},
      {"selectivity", typeid(reports::Selectivity), basic + projection, State::kFinalise}};
  for (const Case& c : cases) {
    // Names the keyword in any failure inside this pass of the loop.
    SCOPED_TRACE(c.keyword);
    std::shared_ptr<Report> report = reports::Factory::Create(c.keyword);
    // Stops the test before a null report is dereferenced below.
    ASSERT_TRUE(report);
    // typeid on a reference to the made Report gives its dynamic type, so a report of a subclass
    // or another class fails the exact comparison.
    const Report& made = *report;
    EXPECT_EQ(c.type, typeid(made));
    EXPECT_EQ(c.run_mode, report->run_mode());
    EXPECT_EQ(c.state, report->model_state());
    // Each report made is appended to the manager, so the one just made must be the last object.
    EXPECT_EQ(report, reports::Manager::Instance().objects().back());
  }
  // Twelve keywords must leave twelve objects: no keyword made a second report.
  EXPECT_EQ(cases.size(), reports::Manager::Instance().objects().size());
}

TEST_F(ReportFactoryTest, AnotherBlockTypeOrAnUnknownKeywordMakesNothing) {
  // Under the block type "reports", even the known keyword partition makes nothing.
  EXPECT_FALSE(MakeBlock("reports", "partition"));
  // The report factory matches keywords exactly, so a capitalised, a plural or an empty keyword
  // each return null.
  for (const char* sub_type : {"Partition", "partitions", ""})
    EXPECT_FALSE(reports::Factory::Create(sub_type)) << sub_type;
  // A failed creation leaves no object in the manager.
  EXPECT_TRUE(reports::Manager::Instance().objects().empty());
}

// The top-level factory lower-cases both texts before they reach the report factory.
TEST_F(ReportFactoryTest, BlockTypeAndTypeAreFoundWhateverTheirLetterCase) {
  std::string object_type = "Report";
  std::string sub_type = "Partition";
  // "Report" and "Partition" become report and partition before the report factory sees them.
  std::shared_ptr<base::Object> made = korvel::Factory::Create(object_type, sub_type);
  ASSERT_TRUE(made);
  EXPECT_NE(nullptr, dynamic_cast<reports::Partition*>(made.get()));
  // The top-level factory adds no report of its own, so exactly one object is held.
  ASSERT_EQ(1u, reports::Manager::Instance().objects().size());
  EXPECT_EQ(made, reports::Manager::Instance().objects().front());
}

}  // namespace
}  // namespace korvel
