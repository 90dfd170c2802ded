/*
 * Turns a report block's "type" keyword into a new report through the single table kKeywords,
 * which both Create and SubTypes read. Adding a row therefore makes a type both creatable and
 * listed, in the table's order. Create passes the table and the keyword to base::CreateFromTable,
 * with the reports Manager as its parameter.
 */
#include "Reports/Factory.h"

#include "BaseClasses/Factory.h"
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
namespace reports {
namespace {

// One "type" keyword and the report it makes; each constructor sets its own run modes and state.
const base::Keyword<Report> kKeywords[] = {
    {"category_info", &base::Make<Report, CategoryInfo>},
    {"derived_quantity", &base::Make<Report, DerivedQuantity>},
    {"estimable", &base::Make<Report, Estimable>},
    {"estimate_summary", &base::Make<Report, EstimateSummary>},
    {"estimate_value", &base::Make<Report, EstimateValue>},
    {"mcmc_chain", &base::Make<Report, MCMCChain>},
    {"objective_function", &base::Make<Report, ObjectiveFunction>},
    {"partition", &base::Make<Report, Partition>},
    {"partition_mean_weight", &base::Make<Report, PartitionMeanWeight>},
    {"observation", &base::Make<Report, Observation>},
    {"simulated_observation", &base::Make<Report, SimulatedObservation>},
    {"selectivity", &base::Make<Report, Selectivity>},
};

}  // namespace

std::shared_ptr<Report> Factory::Create(const std::string& sub_type) {
  // Every keyword in kKeywords is lower case, so a sub_type with capitals matches none of them.
  return base::CreateFromTable<Manager>(kKeywords, sub_type);
}

// This reads the same table that Create matches against, so each listed sub-type is one that
// Create accepts.
std::vector<std::string> Factory::SubTypes() { return base::KeywordsOf(kKeywords); }

}  // namespace reports
}  // namespace korvel
