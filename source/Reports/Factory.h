// Creates the report that a "report" block's type names and hands it to the reports manager.
#ifndef KORVEL_REPORTS_FACTORY_H_
#define KORVEL_REPORTS_FACTORY_H_

#include <memory>
#include <string>
#include <vector>

#include "Reports/Report.h"

namespace korvel {
namespace reports {

class Factory {
 public:
  // The type arrives lower-cased. An empty pointer unless sub_type is the keyword of a report type; the caller
  // reports a block of no valid type.
  static std::shared_ptr<Report> Create(const std::string& sub_type);
  // The sub-types of its table, in the table's order.
  static std::vector<std::string> SubTypes();
};

}  // namespace reports
}  // namespace korvel

#endif  // KORVEL_REPORTS_FACTORY_H_
