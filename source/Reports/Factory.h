// Creates the report that a "report" block's type names and hands it to the reports manager.
#ifndef KORVEL_REPORTS_FACTORY_H_
#define KORVEL_REPORTS_FACTORY_H_

#include <memory>
#include <string>

#include "Reports/Report.h"

namespace korvel {
namespace reports {

class Factory {
 public:
  // Both texts arrive lower-cased. An empty pointer unless object_type is "report" and sub_type is the keyword of
  // a report type; the caller reports a block of no valid type.
  static std::shared_ptr<Report> Create(const std::string& object_type, const std::string& sub_type);
};

}  // namespace reports
}  // namespace korvel

#endif  // KORVEL_REPORTS_FACTORY_H_
