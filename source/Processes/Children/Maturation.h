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
  // else that of the greatest year given.
  std::vector<const adouble*> rate_by_year_index_;
  const adouble* rate_of_greatest_year_ = nullptr;
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_CHILDREN_MATURATION_H_
