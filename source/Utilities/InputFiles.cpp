#include "Utilities/InputFiles.h"

#include <sys/stat.h>

#include <vector>

namespace korvel {
namespace utilities {
namespace {

struct InputFile {
  dev_t device;
  ino_t inode;
  std::string read_as;
};

std::vector<InputFile>& Files() {
  static std::vector<InputFile> files;
  return files;
}

// Follows links: a link to an input file is that file.
bool Identify(const std::string& file_name, struct stat& identity) { return stat(file_name.c_str(), &identity) == 0; }

}  // namespace

void InputFiles::Add(const std::string& file_name, const std::string& read_as) {
  struct stat identity;
  if (!Identify(file_name, identity)) return;
  if (!ReadAs(file_name).empty()) return;
  Files().push_back({identity.st_dev, identity.st_ino, read_as});
}

std::string InputFiles::ReadAs(const std::string& file_name) {
  struct stat identity;
  if (Files().empty() || !Identify(file_name, identity)) return "";
  for (const InputFile& file : Files()) {
    if (file.device == identity.st_dev && file.inode == identity.st_ino) return file.read_as;
  }
  return "";
}

void InputFiles::Clear() { Files().clear(); }

}  // namespace utilities
}  // namespace korvel
