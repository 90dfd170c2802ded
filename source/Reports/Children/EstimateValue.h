// Prints the current values of all estimates as a table: their names once, then one row per execution. In a
// profiling run it is the profile itself: one row after each profile point's minimisation, with a column for each
// profiled value and the objective at the point. A file takes each row as its point is fitted; standard output
// takes the whole table at the end of the run, as one block, also when an error or a signal ends the run early.
#ifndef KORVEL_REPORTS_CHILDREN_ESTIMATEVALUE_H_
#define KORVEL_REPORTS_CHILDREN_ESTIMATEVALUE_H_

#include "Reports/Report.h"

namespace korvel {
namespace reports {

class EstimateValue : public Report {
 public:
  EstimateValue();
  ~EstimateValue() override = default;

 protected:
  void DoValidate() override {}
  // In a profiling run the report runs after every profile point instead of once at the end.
  void DoBuild() override;
  void DoExecute() override;
  // Hands the rows held for standard output to the report thread.
  void DoFinalise() override;

 private:
  // The header row is written once in the life of the report.
  bool first_run_ = true;
};

}  // namespace reports
}  // namespace korvel

#endif  // KORVEL_REPORTS_CHILDREN_ESTIMATEVALUE_H_
