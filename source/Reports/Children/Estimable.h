// Follows one estimable value through a run: one value after its time step in each of its years, every time the
// model passes there, written out as one line at the end of the run.
#ifndef KORVEL_REPORTS_CHILDREN_ESTIMABLE_H_
#define KORVEL_REPORTS_CHILDREN_ESTIMABLE_H_

#include "Utilities/Types.h"

#include <string>

#include "Reports/Report.h"

namespace korvel {
namespace reports {

class Estimable : public Report {
 public:
  Estimable();
  ~Estimable() override = default;
  // Its heading and its closing line are written in every run mode, its values in its own.
  bool WritesIn(RunMode::Type) const override { return true; }

 protected:
  void DoValidate() override {}
  // Normalises the name and finds the value; a name that finds none ends the run before the model runs.
  void DoBuild() override;
  // The heading and the years, then the start of the value line.
  void DoPrepare() override;
  void DoExecute() override;
  // Ends the value line: the whole text goes out once, at the end of the run.
  void DoFinalise() override;

 private:
  // object_type[label].estimable(index); empty means the report's own label.
  std::string parameter_;
  // Owned by the object that registered it.
  adouble* target_ = nullptr;
};

}  // namespace reports
}  // namespace korvel

#endif  // KORVEL_REPORTS_CHILDREN_ESTIMABLE_H_
