// A file as the system knows it, whatever name reaches it: its device and inode, and what kind of file it is. Two
// names, links or spellings reach the same file exactly when their identities are equal.
#ifndef KORVEL_UTILITIES_FILEIDENTITY_H_
#define KORVEL_UTILITIES_FILEIDENTITY_H_

#include <sys/types.h>

#include <optional>
#include <string>

namespace korvel {
namespace utilities {

class FileIdentity {
 public:
  // The file that the name reaches, following links; nothing when no file is there.
  static std::optional<FileIdentity> Of(const std::string& file_name);
  // What the process's standard output writes to (a file, a pipe, a terminal); nothing when it is closed.
  static std::optional<FileIdentity> OfStandardOutput();

  bool operator==(const FileIdentity& other) const { return device_ == other.device_ && inode_ == other.inode_; }
  bool operator!=(const FileIdentity& other) const { return !(*this == other); }
  // A regular file, or a character device such as /dev/null or a terminal: what text can be written to without
  // waiting for a reader.
  bool IsRegularFileOrCharacterDevice() const;
  // What the file is, in words, for a message: "a directory", "a named pipe (FIFO)", ...
  std::string KindInWords() const;

 private:
  FileIdentity(dev_t device, ino_t inode, mode_t mode) : device_(device), inode_(inode), mode_(mode) {}

  dev_t device_;
  ino_t inode_;
  mode_t mode_;
};

}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_FILEIDENTITY_H_
