/*
 * Checks given years against the span a run models, start_year to the last run year the run mode
 * picks, and writes at most one warning naming those outside it. The overload taking a block only
 * supplies the block's location to the overload taking text.
 */
#include "Model/YearsOutsideRun.h"

#include <string>

#include "BaseClasses/Object.h"
#include "Model/Model.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace model {

unsigned LastRunYear(const Model& model) {
  // Only a projection run reaches past final_year.
  return model.run_mode() == RunMode::kProjection ? model.projection_final_year() : model.final_year();
}

void WarnOfYearsOutsideRun(const base::Object& block, const std::vector<unsigned>& years,
                           const utilities::logging::Origin& caller) {
  WarnOfYearsOutsideRun(block.location(), years, caller);
}

void WarnOfYearsOutsideRun(const std::string& location, const std::vector<unsigned>& years,
                           const utilities::logging::Origin& caller) {
  const Model& model = *Model::Instance();
  const unsigned first_year = model.start_year();
  const unsigned last_year = LastRunYear(model);
  std::vector<unsigned> outside;
  for (unsigned year : years) {
    // Both ends are inclusive: with 1990 to 2020, the years 1990 and 2020 pass while 1989 and 2021
    // are named.
    if (year < first_year || year > last_year) outside.push_back(year);
  }
  if (outside.empty()) return;

  std::string listed;
  // Each year gets a leading space, giving ": year 1989 lies" or ": years 1989 2021 lie"; a year
  // given twice is listed twice.
  for (unsigned year : outside) listed += " " + std::to_string(year);
  const bool one = outside.size() == 1;
  LOG_WARNING_FOR(caller) << location << (one ? ": year" : ": years") << listed << (one ? " lies" : " lie")
                          << " outside the years this run models (" << first_year << " to " << last_year
                          << ") and will not be used";
}

}  // namespace model
}  // namespace korvel
