// Prints the numbers at age of every category as a table, after a chosen time step in chosen years.
#ifndef KORVEL_REPORTS_CHILDREN_PARTITION_H_
#define KORVEL_REPORTS_CHILDREN_PARTITION_H_

#include <string>
#include <vector>

#include "Partition/Category.h"
#include "Reports/Report.h"

namespace korvel {
namespace reports {

class Partition : public Report {
 public:
  Partition();
  ~Partition() override = default;

 protected:
  void DoValidate() override {}
  // Takes the partition's records and the table's age columns, which stay fixed for the run.
  void DoBuild() override;
  void DoExecute() override;

 private:
  std::vector<partition::Category*> categories_;
  // The lowest minimum and highest maximum age over the categories: the table's columns.
  unsigned lowest_age_ = 0;
  unsigned highest_age_ = 0;
  // "category" and the ages, with its line break.
  std::string age_header_;
};

}  // namespace reports
}  // namespace korvel

#endif  // KORVEL_REPORTS_CHILDREN_PARTITION_H_
