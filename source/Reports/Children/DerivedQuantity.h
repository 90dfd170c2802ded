// Prints every derived quantity with its values in each initialisation phase and in each model year, once at
// the end of a run.
#ifndef KORVEL_REPORTS_CHILDREN_DERIVEDQUANTITY_H_
#define KORVEL_REPORTS_CHILDREN_DERIVEDQUANTITY_H_

#include "Reports/Report.h"

namespace korvel {
namespace reports {

class DerivedQuantity : public Report {
 public:
  DerivedQuantity();
  ~DerivedQuantity() override = default;

 protected:
  void DoValidate() override {}
  void DoBuild() override {}
  void DoExecute() override;
};

}  // namespace reports
}  // namespace korvel

#endif  // KORVEL_REPORTS_CHILDREN_DERIVEDQUANTITY_H_
