// The opening and closing lines of every model run: program, call, date, version, environment, elapsed time.
#ifndef KORVEL_REPORTS_CHILDREN_STANDARDHEADER_H_
#define KORVEL_REPORTS_CHILDREN_STANDARDHEADER_H_

#include <cstdint>
#include <ostream>

#include "Reports/Report.h"

namespace korvel {
namespace reports {

// Made by main, not by a block; writes straight to standard output.
class StandardHeader : public Report {
 public:
  // Takes the start time from the wall clock.
  StandardHeader();

  // "Total elapsed time: " with the value and unit for elapsed whole seconds, then "Completed".
  // Leaves the precision it sets on the stream.
  static void WriteElapsedTime(std::ostream& out, double elapsed_seconds);

 protected:
  void DoValidate() override {}
  void DoBuild() override {}
  void DoPrepare() override;
  void DoExecute() override {}
  void DoFinalise() override;

 private:
  std::int64_t start_time_;
};

}  // namespace reports
}  // namespace korvel

#endif  // KORVEL_REPORTS_CHILDREN_STANDARDHEADER_H_
