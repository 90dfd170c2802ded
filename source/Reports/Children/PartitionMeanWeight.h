// Prints the mean weight and the mean size at every age and year of every category, once at the end of a
// basic run.
#ifndef KORVEL_REPORTS_CHILDREN_PARTITIONMEANWEIGHT_H_
#define KORVEL_REPORTS_CHILDREN_PARTITIONMEANWEIGHT_H_

#include <vector>

#include "Partition/Category.h"
#include "Reports/Report.h"

namespace korvel {
namespace reports {

class PartitionMeanWeight : public Report {
 public:
  PartitionMeanWeight();
  ~PartitionMeanWeight() override = default;

 protected:
  void DoValidate() override {}
  // Takes the partition's records and the model's years, projection years included.
  void DoBuild() override;
  void DoExecute() override;

 private:
  // One row per year of one category: its age size's mean weight or mean size at each of its ages.
  template <typename MeanAtAge>
  void WriteRows(const partition::Category& category, MeanAtAge mean_at_age);

  std::vector<partition::Category*> categories_;
  std::vector<unsigned> model_years_;
};

}  // namespace reports
}  // namespace korvel

#endif  // KORVEL_REPORTS_CHILDREN_PARTITIONMEANWEIGHT_H_
