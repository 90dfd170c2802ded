// Removes a known catch by weight in each year: the exploitation rate catch / vulnerable biomass, capped at
// u_max, times the selectivity, is taken from the numbers at every age of its categories.
#ifndef KORVEL_PROCESSES_CHILDREN_MORTALITYEVENTBIOMASS_H_
#define KORVEL_PROCESSES_CHILDREN_MORTALITYEVENTBIOMASS_H_

#include "Processes/Children/CatchEvent.h"
#include "Selectivities/SelectedWeights.h"

namespace korvel {
namespace processes {

class MortalityEventBiomass : public CatchEvent {
 public:
  MortalityEventBiomass();
  ~MortalityEventBiomass() override = default;

  // The catches by year, and the selectivities' products with the weights, after a project changed them.
  void RefreshDerivedValues() override;

 protected:
  void DoValidate() override;
  void DoBuild() override;
  void DoExecute() override;
  // The selectivities' products with the weights are those of the last run of the model.
  void DoReset() override;

 private:
  // The share of the fish each age keeps, 1 - s x U, is the same for every category of one selectivity, so it is
  // worked out once per selectivity: the row of survival_at_age_ of each category position.
  std::vector<std::size_t> survival_row_of_category_;
  // The selectivity of each row.
  std::vector<Selectivity*> survival_row_selectivities_;
  // 1 - s x U by row and by age from the model's minimum age, for the year being run.
  std::vector<std::vector<adouble>> survival_at_age_;
  // By category position: its selectivity times the mean weights, what the vulnerable biomass sums the numbers
  // against.
  std::vector<SelectedWeights> selected_weights_;
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_CHILDREN_MORTALITYEVENTBIOMASS_H_
