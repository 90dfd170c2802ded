// The keywords an object accepts, each bound to one of its fields, and where its block was written.
#ifndef KORVEL_PARAMETERLIST_PARAMETERLIST_H_
#define KORVEL_PARAMETERLIST_PARAMETERLIST_H_

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ParameterList/Parameters/Bindable.h"
#include "ParameterList/Parameters/BindableVector.h"
#include "ParameterList/Parameters/Parameter.h"
#include "ParameterList/Parameters/Table.h"

namespace korvel {
namespace parameterlist {

// Whether a keyword must be written in its block.
enum class Presence { kRequired, kOptional };

}  // namespace parameterlist

class ParameterList {
 public:
  using ParameterPtr = std::shared_ptr<parameterlist::Parameter>;
  using TablePtr = std::shared_ptr<parameters::Table>;

  // One keyword or table as the query and the keyword reference describe it.
  struct Summary {
    std::string type;
    // What a block that leaves it out gets: "required", "no values" (an optional list), "empty" (an empty text) or
    // the default value itself; empty for a table, whose object says whether it must be given.
    std::string default_text;
    bool default_is_value = false;
    std::string description;
  };

  ParameterList() = default;
  virtual ~ParameterList() = default;

  // A required single value.
  template <typename T>
  void Bind(const std::string& label, T* target, const std::string& description) {
    Store(std::make_shared<parameters::Bindable<T>>(label, target, description));
  }
  // An optional single value with its default.
  template <typename T>
  void Bind(const std::string& label, T* target, const std::string& description,
            const typename std::common_type<T>::type& default_value) {
    auto parameter = std::make_shared<parameters::Bindable<T>>(label, target, description);
    parameter->set_is_optional(true);
    parameter->set_default_value(default_value);
    Store(parameter);
  }
  // A list: a required one must be given at least one value.
  template <typename T>
  void Bind(const std::string& label, std::vector<T>* target, const std::string& description,
            parameterlist::Presence presence) {
    auto parameter = std::make_shared<parameters::BindableVector<T>>(label, target, description);
    parameter->set_is_optional(presence == parameterlist::Presence::kOptional);
    Store(parameter);
  }
  void BindTable(const std::string& label, TablePtr table) { tables_[label] = table; }

  ParameterPtr Get(const std::string& label) const;
  TablePtr GetTable(const std::string& label) const;
  bool Add(const std::string& label, const std::vector<std::string>& values, const std::string& file_name,
           unsigned line_number);
  bool Add(const std::string& label, const std::string& value, const std::string& file_name, unsigned line_number);
  bool AddTable(const std::string& label, const std::vector<std::string>& columns,
                const std::vector<std::vector<std::string>>& rows, const std::string& file_name, unsigned line_number);

  // Reports missing keywords, expands category short-hand and converts every value into its field.
  void Populate();
  // The text every message about a keyword begins with: "At line 7 of file f.txt: step_size". A keyword the block
  // left out is placed at the block's header line.
  std::string location(const std::string& label) const;
  // "At line 7 of file f.txt": the block's header line, where messages about the block as a whole begin.
  std::string header_location() const;
  // Copies the header fields and all values of one keyword from source.
  void CopyFrom(const ParameterList& source, const std::string& label);
  // Copies one value of one keyword from source.
  void CopyFrom(const ParameterList& source, const std::string& label, unsigned value_index);
  // Forgets every value and where each was written; the bindings and the block's own header stay.
  void Clear();

  // Every keyword and table, by label in byte order.
  std::map<std::string, Summary> Summaries() const;
  const std::map<std::string, ParameterPtr>& parameters() const { return parameters_; }
  const std::map<std::string, TablePtr>& tables() const { return tables_; }
  const std::string& parent_block_type() const { return parent_block_type_; }
  const std::string& defining_file_name() const { return defining_file_name_; }
  unsigned defining_line_number() const { return defining_line_number_; }
  void set_parent_block_type(const std::string& value) { parent_block_type_ = value; }
  void set_defining_file_name(const std::string& value) { defining_file_name_ = value; }
  void set_defining_line_number(unsigned value) { defining_line_number_ = value; }

 private:
  void Store(const ParameterPtr& parameter) { parameters_[parameter->label()] = parameter; }

  std::string parent_block_type_;
  std::string defining_file_name_;
  unsigned defining_line_number_ = 0;
  std::map<std::string, ParameterPtr> parameters_;
  std::map<std::string, TablePtr> tables_;
};

}  // namespace korvel

#endif  // KORVEL_PARAMETERLIST_PARAMETERLIST_H_
