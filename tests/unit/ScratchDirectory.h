// A fresh directory for the files of one test, removed afterwards.
#ifndef KORVEL_TESTS_UNIT_SCRATCHDIRECTORY_H_
#define KORVEL_TESTS_UNIT_SCRATCHDIRECTORY_H_

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace korvel {
namespace testsupport {

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvel-test-XXXXXX").string();
    path_ = mkdtemp(&pattern[0]) == nullptr ? std::string() : pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Writes the bytes as they are into the file of that name and returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
    return File(name);
  }

 private:
  std::string path_;
};

}  // namespace testsupport
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_SCRATCHDIRECTORY_H_
