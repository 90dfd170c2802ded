// The files that the run reads: its configuration, the files that configuration includes, and the estimate value
// file (-i). Each is known by its identity (device and inode), so that a report can refuse to write to one whatever
// name it is given: another spelling, a link, or the name of a file not yet read.
#ifndef KORVEL_UTILITIES_INPUTFILES_H_
#define KORVEL_UTILITIES_INPUTFILES_H_

#include <string>

namespace korvel {
namespace utilities {

class InputFiles {
 public:
  // Records the file, if it exists, as what the run reads it as ("its configuration file", ...). Main thread only,
  // before the model and report threads start.
  static void Add(const std::string& file_name, const std::string& read_as);
  // What the run reads the existing file of that name as, or an empty text when it is none of the input files.
  static std::string ReadAs(const std::string& file_name);
  // Forgets every file; for tests.
  static void Clear();
};

}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_INPUTFILES_H_
