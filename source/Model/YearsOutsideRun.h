// The years a run models, and the warning for data given for years outside them, which the run never reaches.
#ifndef KORVEL_MODEL_YEARSOUTSIDERUN_H_
#define KORVEL_MODEL_YEARSOUTSIDERUN_H_

#include <string>
#include <vector>

namespace korvel {

class Model;
namespace base {
class Object;
}
namespace utilities {
namespace logging {
struct Origin;
}
}  // namespace utilities

namespace model {

// The last year the run mode iterates: projection_final_year in a projection, final_year in every other run mode.
unsigned LastRunYear(const Model& model);
// Writes one warning, located at the block, naming those of the years that lie outside start_year to the last run
// year; nothing when every year lies inside. The years are left as they are: what a block gives for them is simply
// never used, which a run over fewer years than the data (a retrospective one) relies on.
void WarnOfYearsOutsideRun(const base::Object& block, const std::vector<unsigned>& years,
                           const utilities::logging::Origin& caller);
// The same located at a keyword's line: location is the text that begins it ("At line 7 of file f.txt: years").
void WarnOfYearsOutsideRun(const std::string& location, const std::vector<unsigned>& years,
                           const utilities::logging::Origin& caller);

}  // namespace model
}  // namespace korvel

#endif  // KORVEL_MODEL_YEARSOUTSIDERUN_H_
