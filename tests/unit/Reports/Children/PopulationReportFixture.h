// A small model for the population report tests: the annual-cycle fixture's model with its "report" blocks, which
// the model validates and builds with everything else, and the text a report writes out on standard output.
#ifndef KORVEL_TESTS_UNIT_REPORTS_CHILDREN_POPULATIONREPORTFIXTURE_H_
#define KORVEL_TESTS_UNIT_REPORTS_CHILDREN_POPULATIONREPORTFIXTURE_H_

#include <memory>
#include <string>

#include "AnnualCycleFixture.h"
#include "Doubles/TestReport.h"
#include "Reports/Manager.h"

namespace korvel {
namespace testing {

class PopulationReportFixture : public AnnualCycleFixture {
 protected:
  static std::shared_ptr<Report> FindReport(const std::string& label) {
    for (const std::shared_ptr<Report>& report : reports::Manager::Instance().objects())
      if (report->label() == label) return report;
    return nullptr;
  }

  // Runs the report once and writes it out, as the report thread would.
  static std::string Written(const std::string& label) {
    std::shared_ptr<Report> found = FindReport(label);
    if (!found) return "no report " + label;
    Report& report = *found;
    testsupport::CapturedStandardOutput output;
    report.Execute();
    if (report.ready_for_writing()) report.FlushCache();
    return output.text();
  }
};

}  // namespace testing
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_REPORTS_CHILDREN_POPULATIONREPORTFIXTURE_H_
