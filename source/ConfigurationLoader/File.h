// Reads one configuration file: counts its lines, strips comments and whitespace, follows includes.
#ifndef KORVEL_CONFIGURATIONLOADER_FILE_H_
#define KORVEL_CONFIGURATIONLOADER_FILE_H_

#include <string>

#include "Utilities/TextFile.h"

namespace korvel {
namespace configuration {

class Loader;

class File {
 public:
  // The deepest chain of files, the main file included, that includes may build.
  static constexpr unsigned kMaxIncludeDepth = 50;

  // including_file is the file whose "!include" line opened this one; none for the main file.
  explicit File(Loader* loader, const File* including_file = nullptr);
  virtual ~File() = default;

  bool OpenFile(const std::string& file_name);
  // Hands every remaining line to the loader, the lines of included files in place of their include lines.
  void Parse();
  // Removes "#" and "{ ... }" comments from line; a "{" left open carries over to the next lines.
  void StripComments(std::string& line);

  // Trims whitespace at both ends and reduces every inner run of whitespace to its first character.
  static void NormaliseWhitespace(std::string& text);

 private:
  // True when this file, or a file that includes it, is the file called file_name.
  bool IsBeingRead(const std::string& file_name) const;
  unsigned depth() const;

  Loader* loader_;
  std::string file_name_ = "not specified";
  // The name as messages show it, its control characters written as escapes.
  std::string shown_name_ = "not specified";
  utilities::TextFile file_;
  int line_number_ = 0;
  bool multi_line_comment_ = false;
  const File* including_file_;
};

}  // namespace configuration
}  // namespace korvel

#endif  // KORVEL_CONFIGURATIONLOADER_FILE_H_
