#include "Reports/Factory.h"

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

template <typename ReportType>
std::shared_ptr<Report> Make() {
  return std::make_shared<ReportType>();
}

// One "type" keyword and the report it makes; each constructor sets its own run modes and state.
struct ReportKeyword {
  const char* keyword;
  std::shared_ptr<Report> (*make)();
};

const ReportKeyword kReportKeywords[] = {
    {"category_info", &Make<CategoryInfo>},
    {"derived_quantity", &Make<DerivedQuantity>},
    {"estimable", &Make<Estimable>},
    {"estimate_summary", &Make<EstimateSummary>},
    {"estimate_value", &Make<EstimateValue>},
    {"mcmc_chain", &Make<MCMCChain>},
    {"objective_function", &Make<ObjectiveFunction>},
    {"partition", &Make<Partition>},
    {"partition_mean_weight", &Make<PartitionMeanWeight>},
    {"observation", &Make<Observation>},
    {"simulated_observation", &Make<SimulatedObservation>},
    {"selectivity", &Make<Selectivity>},
};

}  // namespace

std::shared_ptr<Report> Factory::Create(const std::string& object_type, const std::string& sub_type) {
  std::shared_ptr<Report> result;
  if (object_type != "report") return result;

  for (const ReportKeyword& entry : kReportKeywords) {
    if (sub_type == entry.keyword) {
      result = entry.make();
      break;
    }
  }

  if (result) Manager::Instance().AddObject(result);
  return result;
}

}  // namespace reports
}  // namespace korvel
