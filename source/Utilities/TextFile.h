// A text file read line by line whatever system wrote it: a line ends at "\n", "\r\n" or a "\r" alone, and a
// UTF-8 byte-order mark before the first line is no part of that line.
#ifndef KORVEL_UTILITIES_TEXTFILE_H_
#define KORVEL_UTILITIES_TEXTFILE_H_

#include <cstddef>
#include <fstream>
#include <string>

namespace korvel {
namespace utilities {

class TextFile {
 public:
  // True when file_name names something that exists but is not a regular file: a directory holds no lines, a pipe
  // blocks on opening and a device such as /dev/zero is read for ever. A link to a regular file is a regular file.
  static bool IsNotRegular(const std::string& file_name);

  // False when the file cannot be opened for reading.
  bool Open(const std::string& file_name);
  // Open, and no read has failed yet.
  bool is_open() const { return stream_.is_open() && !stream_.fail(); }
  // The next line without its line end; false at the end of the file and after a read error.
  bool ReadLine(std::string& line);
  // True after a read error, as opposed to the end of the file.
  bool bad() const { return stream_.bad(); }

 private:
  std::ifstream stream_;
  bool at_start_ = true;
  // The text up to the next "\n", which may hold further lines ended by a "\r" alone, and where the next of them
  // begins; npos when none is left.
  std::string chunk_;
  std::size_t next_in_chunk_ = std::string::npos;
};

}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_TEXTFILE_H_
