// One configuration keyword: its raw texts, where they were written and whether it may be left out.
#ifndef KORVEL_PARAMETERLIST_PARAMETERS_PARAMETER_H_
#define KORVEL_PARAMETERLIST_PARAMETERS_PARAMETER_H_

#include <optional>
#include <string>
#include <vector>

namespace korvel {
namespace parameterlist {

class Parameter {
 public:
  Parameter(const std::string& label, const std::string& description) : label_(label), description_(description) {}
  virtual ~Parameter() = default;

  // Converts the raw values into the bound field, or ends the run with a located error.
  virtual void Bind() = 0;
  // The name of the bound field's type, as the query and the keyword reference name it: a list as "list of" its
  // element type, the same on every platform.
  virtual std::string type_name() const = 0;
  // What the field of an optional single value takes when the block leaves it out, as text; none for a list, whose
  // field keeps what it holds.
  virtual std::optional<std::string> default_text() const = 0;

  void AddValue(const std::string& value) { values_.push_back(value); }
  void set_values(const std::vector<std::string>& values) { values_ = values; }
  // The values go, and with them the line they were written at: a keyword left out of the next block is placed at
  // that block's header, not at a line of an earlier one.
  void clear_values() {
    values_.clear();
    file_name_.clear();
    line_number_ = 0;
  }
  std::string location() const { return "At line " + std::to_string(line_number_) + " of file " + file_name_; }

  const std::vector<std::string>& values() const { return values_; }
  const std::string& label() const { return label_; }
  const std::string& description() const { return description_; }
  const std::string& file_name() const { return file_name_; }
  unsigned line_number() const { return line_number_; }
  bool is_optional() const { return is_optional_; }
  void set_file_name(const std::string& file_name) { file_name_ = file_name; }
  void set_line_number(unsigned line_number) { line_number_ = line_number; }
  void set_is_optional(bool is_optional) { is_optional_ = is_optional; }

 protected:
  std::string label_;
  std::string description_;
  std::vector<std::string> values_;
  std::string file_name_;
  unsigned line_number_ = 0;
  bool is_optional_ = false;
};

}  // namespace parameterlist
}  // namespace korvel

#endif  // KORVEL_PARAMETERLIST_PARAMETERS_PARAMETER_H_
