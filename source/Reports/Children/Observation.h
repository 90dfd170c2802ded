// Prints every observed and expected pair of one observation after a basic run, with residuals and scores.
#ifndef KORVEL_REPORTS_CHILDREN_OBSERVATION_H_
#define KORVEL_REPORTS_CHILDREN_OBSERVATION_H_

#include <memory>
#include <string>

#include "Reports/Report.h"

namespace korvel {

class Observation;

namespace reports {

class Observation : public Report {
 public:
  Observation();
  ~Observation() override = default;

 protected:
  void DoValidate() override {}
  // Finds the observation; a label that names none ends the run before the model runs.
  void DoBuild() override;
  void DoExecute() override;

 private:
  std::string observation_label_;
  std::shared_ptr<korvel::Observation> observation_;
};

}  // namespace reports
}  // namespace korvel

#endif  // KORVEL_REPORTS_CHILDREN_OBSERVATION_H_
