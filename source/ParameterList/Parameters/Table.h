// Rows of text given between "table" and "end_table" under one label.
#ifndef KORVEL_PARAMETERLIST_PARAMETERS_TABLE_H_
#define KORVEL_PARAMETERLIST_PARAMETERS_TABLE_H_

#include <string>
#include <vector>

namespace korvel {
namespace parameters {

// Holds a table as raw text, a row of column names and then data rows; nothing here converts cells
// or checks that a row has as many cells as there are columns.
class Table {
 public:
  explicit Table(const std::string& label) : label_(label) {}
  Table(const std::string& label, const std::string& description) : label_(label), description_(description) {}
  virtual ~Table() = default;

  // Replaces any columns set earlier, where AddRow appends.
  void AddColumns(const std::vector<std::string>& columns) { columns_ = columns; }
  void AddRow(const std::vector<std::string>& row) { data_.push_back(row); }
  std::string location() const { return "At line " + std::to_string(line_number_) + " of file " + file_name_; }

  const std::string& label() const { return label_; }
  const std::string& description() const { return description_; }
  const std::vector<std::string>& columns() const { return columns_; }
  const std::vector<std::vector<std::string>>& data() const { return data_; }
  const std::string& file_name() const { return file_name_; }
  unsigned line_number() const { return line_number_; }
  void set_file_name(const std::string& file_name) { file_name_ = file_name; }
  void set_line_number(unsigned line_number) { line_number_ = line_number; }

 private:
  std::string label_;
  std::string description_;
  std::string file_name_;
  // Zero until set_line_number is called.
  unsigned line_number_ = 0;
  std::vector<std::string> columns_;
  std::vector<std::vector<std::string>> data_;
};

}  // namespace parameters
}  // namespace korvel

#endif  // KORVEL_PARAMETERLIST_PARAMETERS_TABLE_H_
