#include "DerivedQuantities/Children/Biomass.h"

#include "AgeSizes/AgeSize.h"
#include "Model/Model.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace derivedquantities {

void Biomass::Execute() {
  LOG_TRACE();
  unsigned year = model_->current_year();
  Record(SumOverPartition([year](adouble& total, const adouble& number, const adouble* selectivity,
                                 const partition::Category& record, unsigned age) {
    const adouble& weight = record.age_size_weight_->mean_weight(year, age);
    if (selectivity == nullptr)
      total += number * weight;
    else
      total += (number * *selectivity) * weight;
  }));
}

}  // namespace derivedquantities
}  // namespace korvel
