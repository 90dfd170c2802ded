// Prints every estimate once at the end of a run: its bounds, its current value and the parameters of its block.
#ifndef KORVEL_REPORTS_CHILDREN_ESTIMATESUMMARY_H_
#define KORVEL_REPORTS_CHILDREN_ESTIMATESUMMARY_H_

#include "Reports/Report.h"

namespace korvel {
namespace reports {

class EstimateSummary : public Report {
 public:
  EstimateSummary();
  ~EstimateSummary() override = default;

 protected:
  void DoValidate() override {}
  void DoBuild() override {}
  void DoExecute() override;
};

}  // namespace reports
}  // namespace korvel

#endif  // KORVEL_REPORTS_CHILDREN_ESTIMATESUMMARY_H_
