// Moves, at each age, the year's maturation rate times the selectivity at that age from each "from" category to
// the "to" category paired with it: an amount of fish that does not scale with the numbers at age.
#ifndef KORVEL_PROCESSES_CHILDREN_MATURATION_H_
#define KORVEL_PROCESSES_CHILDREN_MATURATION_H_

#include "Utilities/Types.h"

#include <map>
#include <memory>
#include <vector>

#include "Processes/Children/CategoryTransfer.h"

namespace korvel {

class Model;

namespace processes {

class Maturation : public CategoryTransfer {
 public:
  Maturation();
  ~Maturation() override = default;

  // A project may give a year a rate that the map did not hold when the process was built.
  void RefreshDerivedValues() override { IndexRatesByYear(); }

 protected:
  void DoValidate() override;
  void DoBuild() override;
  void DoReset() override {}
  void DoExecute() override;

 private:
  std::shared_ptr<Model> model_;
  std::vector<adouble> rates_;
  std::vector<unsigned> years_;
  // Estimable by year.
  std::map<unsigned, adouble> rates_by_year_;

  // The entry of rates_by_year_ that each model and projection year uses, by year - start_year: its own, or
  // else that of the greatest year given in the block.
  std::vector<const adouble*> rate_by_year_index_;
  const adouble* rate_of_greatest_year_ = nullptr;
  // Points each year of rate_by_year_index_ at the rate it uses.
  void IndexRatesByYear();
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_CHILDREN_MATURATION_H_
