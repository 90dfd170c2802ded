// The files that the run reads: its configuration, the files that configuration includes, and the estimate value
// file (-i). Each is known by its identity (device and inode), so that a report can refuse to write to one whatever
// name it is given: another spelling, a link, or the name of a file not yet read.
#ifndef KORVEL_UTILITIES_INPUTFILES_H_
#define KORVEL_UTILITIES_INPUTFILES_H_

#include <optional>
#include <string>

#include "Utilities/FileIdentity.h"

namespace korvel {
namespace utilities {

class InputFiles {
 public:
  // The configuration file and the files it includes are the configuration itself, which none of its reports may
  // write in any run mode; the estimate value file is read by this run alone, and a report that writes nothing in
  // this run mode may name it (a fit writes the file that a basic run then reads).
  enum class Source { kConfiguration, kThisRun };
  struct Reading {
    std::string read_as;
    Source source;
  };

  // Records the file, if it exists, as what the run reads it as ("its configuration file", ...). Main thread only,
  // before the model and report threads start.
  static void Add(const std::string& file_name, const std::string& read_as, Source source);
  // How the run reads the file, or nothing when it is none of the input files.
  static std::optional<Reading> Find(const FileIdentity& file);
  // What the run reads the existing file of that name as, or an empty text when it is none of the input files.
  static std::string ReadAs(const std::string& file_name);
  // Forgets every file; for tests.
  static void Clear();
};

}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_INPUTFILES_H_
