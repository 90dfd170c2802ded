// Moves, at each age, a fixed proportion per category times the selectivity at that age of the numbers at that
// age from each "from" category to the "to" category paired with it.
#ifndef KORVEL_PROCESSES_CHILDREN_MATURATIONRATE_H_
#define KORVEL_PROCESSES_CHILDREN_MATURATIONRATE_H_

#include "Utilities/Types.h"

#include <vector>

#include "Model/StateChecks.h"
#include "Processes/Children/CategoryTransfer.h"
#include "Utilities/OrderedMap.h"

namespace korvel {
namespace processes {

class MaturationRate : public CategoryTransfer {
 public:
  MaturationRate();
  ~MaturationRate() override = default;

  // The proportions at age follow a selectivity that a project has changed.
  void RefreshDerivedValues() override { DoReset(); }

 protected:
  void DoValidate() override;
  void DoBuild() override;
  // Marks the proportions at age for refilling at the next execution, when the selectivities have been reset too.
  void DoReset() override { proportions_at_age_filled_ = false; }
  void DoExecute() override;
  // A share of the fish, proportion x selectivity, above 1 at the values the first run starts from ends the run at
  // the block's selectivities.
  void DoVerify() override;

 private:
  std::vector<adouble> proportions_;
  // Estimable by "from" category label.
  utilities::OrderedMap proportions_by_category_;
  // Proportion x selectivity of each "from" category and age position; sized when built, filled at the first
  // execution after a build or reset and kept until the next reset.
  std::vector<std::vector<adouble>> proportions_at_age_;
  bool proportions_at_age_filled_ = false;
  // The entry of proportions_by_category_ of each "from" category, in order.
  std::vector<const adouble*> category_proportions_;
  // The limit of 1 on the shares the process takes, through which it refuses a share above it.
  model::StateChecks::Limit share_limit_{*this, model::StateChecks::Limit::Kind::kShareAtMostOne};
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_CHILDREN_MATURATIONRATE_H_
