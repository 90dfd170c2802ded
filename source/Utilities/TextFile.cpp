/*
 * Reads the file in binary mode, so every "\r" reaches the splitting below. std::getline cuts the
 * file into chunks at each "\n", and ReadLine then cuts each chunk again at every "\r". at_start_
 * limits the byte-order-mark check to the first chunk. next_in_chunk_ carries a chunk's unread
 * lines from one call to the next.
 */
#include "Utilities/TextFile.h"

#include <filesystem>
#include <system_error>

namespace korvel {
namespace utilities {

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

bool TextFile::IsNotRegular(const std::string& file_name) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file_name, error);
  // A missing file, or one whose status cannot be read, does not count as existing here, so Open
  // is left to report it.
  return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

bool TextFile::Open(const std::string& file_name) {
  stream_.open(file_name.c_str(), std::ios::in | std::ios::binary);
  at_start_ = true;
  next_in_chunk_ = std::string::npos;
  return is_open();
}

bool TextFile::ReadLine(std::string& line) {
  if (next_in_chunk_ == std::string::npos) {
    if (!std::getline(stream_, chunk_)) return false;
    if (at_start_ && chunk_.compare(0, sizeof(kByteOrderMark) - 1, kByteOrderMark) == 0)
      chunk_.erase(0, sizeof(kByteOrderMark) - 1);
    at_start_ = false;
    next_in_chunk_ = 0;
  }
  // For example, the chunk "a\rb" from "a\rb\n" gives "a" on one call and "b" on the next.
  const std::size_t carriage_return = chunk_.find('\r', next_in_chunk_);
  if (carriage_return == std::string::npos) {
    line = chunk_.substr(next_in_chunk_);
    next_in_chunk_ = std::string::npos;
    return true;
  }
  line = chunk_.substr(next_in_chunk_, carriage_return - next_in_chunk_);
  // A "\r" that ends the chunk is the first half of "\r\n", or the last line end of the file.
  next_in_chunk_ = carriage_return + 1 == chunk_.size() ? std::string::npos : carriage_return + 1;
  return true;
}

}  // namespace utilities
}  // namespace korvel
