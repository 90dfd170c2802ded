/*
 * Reads a file's device, inode and mode with stat, by name and following links, or with fstat on
 * standard output; a failing call gives no identity. The mode is kept only for telling the file's
 * kind.
 */
#include "Utilities/FileIdentity.h"

#include <sys/stat.h>
#include <unistd.h>

namespace korvel {
namespace utilities {

std::optional<FileIdentity> FileIdentity::Of(const std::string& file_name) {
  struct stat status;
  if (stat(file_name.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity(status.st_dev, status.st_ino, status.st_mode);
}

std::optional<FileIdentity> FileIdentity::OfStandardOutput() {
  struct stat status;
  if (fstat(STDOUT_FILENO, &status) != 0) return std::nullopt;
  return FileIdentity(status.st_dev, status.st_ino, status.st_mode);
}

bool FileIdentity::IsRegularFileOrCharacterDevice() const { return S_ISREG(mode_) || S_ISCHR(mode_); }

std::string FileIdentity::KindInWords() const {
  if (S_ISREG(mode_)) return "a regular file";
  if (S_ISCHR(mode_)) return "a character device";
  if (S_ISDIR(mode_)) return "a directory";
  if (S_ISFIFO(mode_)) return "a named pipe (FIFO)";
  if (S_ISSOCK(mode_)) return "a socket";
  if (S_ISBLK(mode_)) return "a block device";
  // A mode that matches none of the tests above is named generically.
  return "a file of another kind";
}

}  // namespace utilities
}  // namespace korvel
