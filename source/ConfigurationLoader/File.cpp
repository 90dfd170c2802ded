/*
 * Reads one configuration file and passes its lines to the loader. Each line read is counted,
 * blank lines included. Comments are stripped, and a "{" comment left open carries over in
 * multi_line_comment_. Whitespace is then reduced. A "!include" line opens a child File that
 * points back to this one through including_file_; that chain is walked to refuse cycles and
 * over-deep nesting. OpenFile must succeed before Parse, which otherwise reports an error in the
 * code.
 */
#include "ConfigurationLoader/File.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "ConfigurationLoader/FileLine.h"
#include "ConfigurationLoader/Loader.h"
#include "Utilities/ControlCharacters.h"
#include "Utilities/InputFiles.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {
namespace configuration {
namespace {

// The cast keeps chars with the high bit set from reaching std::isspace as negative values, which
// is undefined.
bool IsWhitespace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

File::File(Loader* loader, const File* including_file) : loader_(loader), including_file_(including_file) {}

bool File::OpenFile(const std::string& file_name) {
  LOG_TRACE();
  // Both names are set before opening, so a failed open can still be reported by its name.
  file_name_ = file_name;
  shown_name_ = utilities::EscapeControlCharacters(file_name);
  if (!file_.Open(file_name_)) return false;
  // No report may write over a file that the run reads.
  utilities::InputFiles::Add(
      file_name_, including_file_ == nullptr ? "its configuration file" : "a file its configuration includes",
      utilities::InputFiles::Source::kConfiguration);
  return true;
}

void File::Parse() {
  LOG_TRACE();
  if (!file_.is_open()) {
    LOG_CODE_ERROR() << "Unable to parse the configuration file because a previous error has not been reported.\nFile: "
                     << shown_name_;
  }

  std::string line;
  while (file_.ReadLine(line)) {
    // The count is taken before empty and comment-only lines are skipped, so reported numbers
    // match the file.
    ++line_number_;
    if (line.empty()) continue;
    StripComments(line);
    if (line.empty()) continue;
    // Tabs become spaces first, so each run keeps a space: "a\t b" becomes "a  b", then "a b".
    std::replace(line.begin(), line.end(), '\t', ' ');
    NormaliseWhitespace(line);
    LOG_INFO() << "current_line == '" << line << "'";

    // "!include" in any letter case; the name may follow without a space, and may be a single character.
    if (utilities::ToLowercase(line.substr(0, 8)) == "!include") {
      // Example: '!INCLUDE "sub.txt"' leaves ' "sub.txt"'; the quotes are removed and the space
      // trimmed, giving "sub.txt".
      std::string include_name = line.substr(8);
      LOG_INFO() << "Loading new configuration file via include " << include_name;
      include_name.erase(std::remove(include_name.begin(), include_name.end(), '"'), include_name.end());
      NormaliseWhitespace(include_name);
      const std::string shown_include = utilities::EscapeControlCharacters(include_name);

      if (include_name.empty()) {
        LOG_FATAL() << "At line: " << line_number_ << " of " << shown_name_
                    << ": !include names no file. Please give the name of the file to include after it";
      }

      if (utilities::TextFile::IsNotRegular(include_name)) {
        LOG_FATAL() << "At line: " << line_number_ << " of " << shown_name_ << ": Include file '" << shown_include
                    << "' is not a regular file. Only files of configuration text can be included";
      }
      // The child records this file as its includer, so its own includes check the whole chain
      // above it.
      auto included = std::make_shared<File>(loader_, this);
      if (!included->OpenFile(include_name)) {
        LOG_FATAL() << "At line: " << line_number_ << " of " << shown_name_ << ": Include file '" << shown_include
                    << "' could not be opened. Does this file exist?";
      }
      // Following a file that is already open further up the chain would never end.
      if (IsBeingRead(include_name)) {
        LOG_FATAL() << "At line: " << line_number_ << " of " << shown_name_ << ": Include file '" << shown_include
                    << "' is already being read. Files cannot include themselves";
      }
      // The main file has depth 1, so a chain holds at most kMaxIncludeDepth files.
      if (depth() >= kMaxIncludeDepth) {
        LOG_FATAL() << "At line: " << line_number_ << " of " << shown_name_ << ": Include file '" << shown_include
                    << "' would be nested more than " << kMaxIncludeDepth
                    << " files deep. Please reduce the depth of the includes";
      }
      // The included file is read in full here, so its lines reach the loader before this file's
      // next line. It keeps its own line count and comment state.
      included->Parse();
      continue;
    }

    FileLine file_line;
    // Every message about the line names its file: as it is shown, never with a raw line break.
    file_line.file_name_ = shown_name_;
    file_line.line_number_ = static_cast<unsigned>(line_number_);
    file_line.line_ = line;
    loader_->AddFileLine(file_line);
  }
}

void File::StripComments(std::string& line) {
  // The loop repeats because removing one comment can leave others. "a {x} b # c" loses "{x}"
  // first, then "# c", leaving "a  b ".
  while (true) {
    if (multi_line_comment_) {
      std::size_t close = line.find('}');
      if (close == std::string::npos) {
        line.clear();
        return;
      }
      multi_line_comment_ = false;
      line.erase(0, close + 1);
      continue;
    }

    std::size_t hash = line.find('#');
    std::size_t open = line.find('{');
    // A "#" before any "{" ends the line, so a "{" after it opens no comment.
    if (hash != std::string::npos && (open == std::string::npos || hash < open)) {
      line.erase(hash);
      continue;
    }
    if (open == std::string::npos) return;

    std::size_t close = line.find('}', open);
    if (close == std::string::npos) {
      line.erase(open);
      multi_line_comment_ = true;
      return;
    }
    line.erase(open, close - open + 1);
  }
}

// Example: "  a \t b  " keeps one space per run, giving " a b ", and trimming gives "a b".
void File::NormaliseWhitespace(std::string& text) {
  std::string result;
  result.reserve(text.size());
  bool in_run = false;
  for (char c : text) {
    if (IsWhitespace(c)) {
      if (!in_run) result.push_back(c);
      in_run = true;
    } else {
      result.push_back(c);
      in_run = false;
    }
  }
  // Leading whitespace was kept as one character, trailing as well; drop both.
  std::size_t first = 0;
  while (first < result.size() && IsWhitespace(result[first])) ++first;
  std::size_t last = result.size();
  while (last > first && IsWhitespace(result[last - 1])) --last;
  text = result.substr(first, last - first);
}

bool File::IsBeingRead(const std::string& file_name) const {
  for (const File* file = this; file != nullptr; file = file->including_file_) {
    std::error_code error;
    // Comparing the files themselves catches two spellings of one path. On error the comparison
    // falls back to the exact names.
    bool same = std::filesystem::equivalent(file->file_name_, file_name, error);
    if (error) same = file->file_name_ == file_name;
    if (same) return true;
  }
  return false;
}

// The count includes this file and every file above it in the include chain.
unsigned File::depth() const {
  unsigned depth = 0;
  for (const File* file = this; file != nullptr; file = file->including_file_) ++depth;
  return depth;
}

}  // namespace configuration
}  // namespace korvel
