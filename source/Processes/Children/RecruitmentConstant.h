// Adds the same number of recruits, r0, every time it runs, shared between its categories by their proportions
// and added at one age.
#ifndef KORVEL_PROCESSES_CHILDREN_RECRUITMENTCONSTANT_H_
#define KORVEL_PROCESSES_CHILDREN_RECRUITMENTCONSTANT_H_

#include "Utilities/Types.h"

#include <memory>
#include <string>
#include <vector>

#include "Partition/Accessors/CategoriesWithAge.h"
#include "Processes/Process.h"
#include "Utilities/OrderedMap.h"

namespace korvel {
namespace processes {

class RecruitmentConstant : public Process {
 public:
  RecruitmentConstant();
  ~RecruitmentConstant() override = default;

 protected:
  void DoValidate() override;
  void DoBuild() override;
  void DoReset() override {}
  void DoExecute() override;

 private:
  // The rule reads the proportion of each category, where estimates and files of values write them.
  void SetRuleValues();
  std::vector<std::string> category_labels_;
  std::vector<adouble> proportions_;
  // Relative weights by category label; estimable.
  utilities::OrderedMap proportions_by_category_;
  adouble r0_;
  unsigned age_ = 0;
  std::shared_ptr<partition::accessors::CategoriesWithAge> partition_;
  // The entry of proportions_by_category_ of each category label, in label order, so that a run reads the
  // weights an estimate has written without looking a label up.
  std::vector<const adouble*> category_proportions_;
  // Each run divides the proportions by their sum, which must therefore not be 0.
  base::Rule proportions_sum_not_zero_;
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_CHILDREN_RECRUITMENTCONSTANT_H_
