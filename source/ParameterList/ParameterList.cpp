/*
 * Keeps an object's keywords and tables by label, each keyword bound to a field of the object at
 * construction. While a block is read, Add and AddTable fill in the values and where they were
 * written, but only for labels already bound. Populate then reports missing required keywords,
 * expands and checks category lists, and converts every value into its field. The block's header,
 * file and line feed the location text used by messages, and Summaries describes every keyword and
 * table for queries.
 */
#include "ParameterList/ParameterList.h"

#include <optional>

#include "Categories/Categories.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {

ParameterList::ParameterPtr ParameterList::Get(const std::string& label) const {
  auto found = parameters_.find(label);
  // An unknown label gives an empty pointer rather than an error.
  return found == parameters_.end() ? ParameterPtr() : found->second;
}

ParameterList::TablePtr ParameterList::GetTable(const std::string& label) const {
  auto found = tables_.find(label);
  return found == tables_.end() ? TablePtr() : found->second;
}

std::map<std::string, ParameterList::Summary> ParameterList::Summaries() const {
  std::map<std::string, Summary> summaries;
  for (const auto& entry : parameters_) {
    const parameterlist::Parameter& parameter = *entry.second;
    Summary& summary = summaries[entry.first];
    summary.type = parameter.type_name();
    summary.description = parameter.description();
    const std::optional<std::string> value = parameter.default_text();
    // Required is checked first, whatever default a keyword has. An optional keyword without
    // default text reads "no values", and a default of "" reads "empty".
    if (!parameter.is_optional()) {
      summary.default_text = "required";
    } else if (!value) {
      summary.default_text = "no values";
    } else if (value->empty()) {
      summary.default_text = "empty";
    } else {
      summary.default_text = *value;
      summary.default_is_value = true;
    }
  }
  // Tables carry no default, so default_text stays empty; a table sharing a keyword's label
  // overwrites that keyword's type and description.
  for (const auto& entry : tables_) {
    Summary& summary = summaries[entry.first];
    summary.type = "table";
    summary.description = entry.second->description();
  }
  return summaries;
}

bool ParameterList::Add(const std::string& label, const std::vector<std::string>& values, const std::string& file_name,
                        unsigned line_number) {
  auto found = parameters_.find(label);
  // An unbound label returns false and leaves reporting to the caller; values given to a bound
  // label replace any given before.
  if (found == parameters_.end()) return false;
  found->second->set_values(values);
  found->second->set_file_name(file_name);
  found->second->set_line_number(line_number);
  return true;
}

bool ParameterList::Add(const std::string& label, const std::string& value, const std::string& file_name,
                        unsigned line_number) {
  // A single value is stored as a one-element list.
  return Add(label, std::vector<std::string>{value}, file_name, line_number);
}

bool ParameterList::AddTable(const std::string& label, const std::vector<std::string>& columns,
                             const std::vector<std::vector<std::string>>& rows, const std::string& file_name,
                             unsigned line_number) {
  TablePtr table = GetTable(label);
  // The table must already be bound; columns are added first, then each row in order.
  if (!table) return false;
  table->AddColumns(columns);
  for (const auto& row : rows) table->AddRow(row);
  table->set_file_name(file_name);
  table->set_line_number(line_number);
  return true;
}

void ParameterList::Populate() {
  std::string missing;
  for (const auto& entry : parameters_) {
    // Only required keywords with no values are collected, each name followed by a space.
    if (entry.second->values().empty() && !entry.second->is_optional()) missing += entry.first + " ";
  }
  if (!missing.empty()) {
    ParameterPtr label = Get("label");
    // Without a label value, the message falls back to the block header's line, file and block
    // type.
    if (!label || label->values().empty()) {
      LOG_FATAL() << "At line " << defining_line_number_ << " of file " << defining_file_name_
                  << " the following required parameters for the block " << parent_block_type_
                  << " are required but have not been defined: " << missing;
    } else {
      LOG_FATAL() << label->location()
                  << " the following parameters are required but have not been defined: " << missing;
    }
  }

  ParameterPtr categories = Get("categories");
  // "category" is used only when no "categories" keyword is bound.
  if (!categories) categories = Get("category");
  if (categories) {
    // Expansion comes before the repeat check, so duplicates that short-hand produces are caught
    // as well.
    categories->set_values(Categories::Instance()->ExpandCategoryLabels(categories->values(), *categories));
    // Every block that takes a list of categories, a process, an observation or a derived quantity, applies itself
    // to each category as often as the list names it.
    Categories::RefuseRepeats(categories->values(), *categories);
  }

  // Values are converted into fields only after the categories have been expanded, so each field
  // receives the full labels.
  for (const auto& entry : parameters_) entry.second->Bind();
}

std::string ParameterList::header_location() const {
  return "At line " + std::to_string(defining_line_number_) + " of file " + defining_file_name_;
}

std::string ParameterList::location(const std::string& label) const {
  auto parameter = parameters_.find(label);
  if (parameter != parameters_.end()) {
    // A keyword the block left out (it takes its default, or is optional) has no line of its own, so the block's
    // header stands for it.
    if (parameter->second->line_number() == 0)
      return "At line " + std::to_string(defining_line_number_) + " of file " + defining_file_name_ + ": " + label;
    // A keyword written in the block is placed at its own line.
    return parameter->second->location() + ": " + label;
  }
  auto table = tables_.find(label);
  if (table != tables_.end()) return table->second->location() + ":" + label;
  // A label that is neither a keyword nor a table is a code error, and the empty string is
  // returned.
  LOG_CODE_ERROR() << "parameters_ object is missing the parameter: " << label;
  return "";
}

void ParameterList::CopyFrom(const ParameterList& source, const std::string& label) {
  LOG_TRACE();
  defining_file_name_ = source.defining_file_name_;
  defining_line_number_ = source.defining_line_number_;
  parent_block_type_ = source.parent_block_type_;
  ParameterPtr parameter = source.Get(label);
  if (!parameter) LOG_CODE_ERROR() << "iter == source.parameters_.end() for label: " << label;
  // The values land only if this list also binds the label, since Add returns false otherwise.
  Add(label, parameter->values(), parameter->file_name(), parameter->line_number());
}

void ParameterList::CopyFrom(const ParameterList& source, const std::string& label, unsigned value_index) {
  LOG_TRACE();
  ParameterPtr parameter = source.Get(label);
  if (!parameter) LOG_CODE_ERROR() << "iter == source.parameters_.end() for label: " << label;
  // A source keyword with no values copies nothing.
  if (parameter->values().empty()) return;
  if (value_index >= parameter->values().size()) {
    LOG_CODE_ERROR() << "iter->second->values().size(" << parameter->values().size() << ") <= value_index("
                     << value_index << "): " << label;
  }
  Add(label, parameter->values()[value_index], parameter->file_name(), parameter->line_number());
}

void ParameterList::Clear() {
  for (auto& entry : parameters_) entry.second->clear_values();
  // Tables are removed, not emptied, so AddTable returns false until a table is bound again.
  tables_.clear();
}

}  // namespace korvel
