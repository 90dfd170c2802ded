// Checks one estimable value after a time step in chosen years against the configured values, exactly.
#ifndef KORVEL_ASSERTS_CHILDREN_ESTIMABLE_H_
#define KORVEL_ASSERTS_CHILDREN_ESTIMABLE_H_

#include "Utilities/Types.h"

#include <string>
#include <vector>

#include "Asserts/Assert.h"

namespace korvel {
namespace asserts {

class Estimable : public Assert {
 public:
  Estimable();
  ~Estimable() override = default;

  void Execute() override;
  // After its time step in its years.
  bool ChecksEachIteration() const override { return true; }

 protected:
  void DoValidate() override;
  void DoBuild() override;

 private:
  std::string parameter_;
  std::vector<unsigned> years_;
  std::string time_step_label_;
  std::vector<double> values_;
  // The expected value of each year, indexed by the year less the model's start year, so that the check looks
  // nothing up by key while the years run; a year listed twice keeps its last value.
  std::vector<double> expected_values_;
  unsigned first_year_ = 0;
  adouble* target_ = nullptr;
};

}  // namespace asserts
}  // namespace korvel

#endif  // KORVEL_ASSERTS_CHILDREN_ESTIMABLE_H_
