// Lists every category with its ages and the years it exists in, once at the end of a basic run.
#ifndef KORVEL_REPORTS_CHILDREN_CATEGORYINFO_H_
#define KORVEL_REPORTS_CHILDREN_CATEGORYINFO_H_

#include "Reports/Report.h"

namespace korvel {
namespace reports {

class CategoryInfo : public Report {
 public:
  CategoryInfo();
  ~CategoryInfo() override = default;

 protected:
  void DoValidate() override {}
  void DoBuild() override {}
  void DoExecute() override;
};

}  // namespace reports
}  // namespace korvel

#endif  // KORVEL_REPORTS_CHILDREN_CATEGORYINFO_H_
