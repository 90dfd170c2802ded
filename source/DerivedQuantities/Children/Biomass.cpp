#include "DerivedQuantities/Children/Biomass.h"

#include "AgeSizes/AgeSize.h"
#include "Model/Model.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace derivedquantities {

void Biomass::Execute() {
  LOG_TRACE();
  unsigned year = model_->current_year();
  Record(SumOverPartition(
      [year](adouble& total, const adouble& number, const adouble& selectivity, const partition::Category& record,
             unsigned age) { total += (number * selectivity) * record.age_size_weight_->mean_weight(year, age); }));
}

}  // namespace derivedquantities
}  // namespace korvel
