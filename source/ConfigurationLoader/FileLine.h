// One line of configuration text with the file it came from and its line number there.
#ifndef KORVEL_CONFIGURATIONLOADER_FILELINE_H_
#define KORVEL_CONFIGURATIONLOADER_FILELINE_H_

#include <string>

namespace korvel {
namespace configuration {

struct FileLine {
  std::string file_name_;
  unsigned line_number_ = 0;
  std::string line_;
};

}  // namespace configuration
}  // namespace korvel

#endif  // KORVEL_CONFIGURATIONLOADER_FILELINE_H_
