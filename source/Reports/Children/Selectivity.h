// Prints one selectivity curve at the end of a run: its parameters as written and its value at every model age.
#ifndef KORVEL_REPORTS_CHILDREN_SELECTIVITY_H_
#define KORVEL_REPORTS_CHILDREN_SELECTIVITY_H_

#include <memory>
#include <string>

#include "Reports/Report.h"

namespace korvel {

class Selectivity;

namespace reports {

class Selectivity : public Report {
 public:
  Selectivity();
  ~Selectivity() override = default;

 protected:
  void DoValidate() override {}
  // Finds the curve; a label that names none ends the run before the model runs.
  void DoBuild() override;
  void DoExecute() override;

 private:
  std::string selectivity_label_;
  std::shared_ptr<korvel::Selectivity> selectivity_;
};

}  // namespace reports
}  // namespace korvel

#endif  // KORVEL_REPORTS_CHILDREN_SELECTIVITY_H_
