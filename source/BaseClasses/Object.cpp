/*
 * Keeps the registry through which configuration reaches an object's estimable values by name.
 * Each registration stores a pointer to the object's own value, vector or map in the map for its
 * kind, and records the kind under the same name in estimable_types_. Ranges are kept only for
 * names given a restricting range. Rules are gathered in order, with access to the object's
 * parameters. The getters report an unregistered name or a wrong kind as a coding error.
 */
#include "BaseClasses/Object.h"

#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {
namespace base {

void Object::RegisterAsEstimable(const std::string& label, adouble* variable, const Range& range) {
  estimables_[label] = variable;
  estimable_types_[label] = Estimable::kSingle;
  RecordRange(label, range);
}

void Object::RegisterAsEstimable(const std::string& label, utilities::OrderedMap* variables, const Range& range) {
  estimable_s_maps_[label] = variables;
  estimable_types_[label] = Estimable::kStringMap;
  RecordRange(label, range);
}

void Object::RegisterAsEstimable(const std::string& label, std::map<unsigned, adouble>* variables, const Range& range) {
  estimable_u_maps_[label] = variables;
  estimable_types_[label] = Estimable::kUnsignedMap;
  RecordRange(label, range);
}

void Object::RegisterAsEstimable(const std::string& label, std::vector<adouble>* variables,
                                 Estimable::Positions positions, const Range& range) {
  estimable_vectors_[label] = variables;
  estimable_types_[label] = Estimable::kVector;
  // Registering a name as not years removes it from the set, so the set follows the name's latest
  // vector registration.
  if (positions == Estimable::kYears)
    estimable_lists_of_years_.insert(label);
  else
    estimable_lists_of_years_.erase(label);
  RecordRange(label, range);
}

void Object::RecordRange(const std::string& label, const Range& range) {
  // A range that restricts nothing is not stored. A later registration without a range erases an
  // earlier one, so GetEstimableRange falls back to the shared range that accepts every value.
  if (range.Restricts())
    estimable_ranges_[label] = range;
  else
    estimable_ranges_.erase(label);
}

const Range& Object::GetEstimableRange(const std::string& label) const {
  // A function-local static, so the reference returned for an unrestricted name stays valid for
  // the whole program.
  static const Range kEveryValue;
  auto found = estimable_ranges_.find(label);
  return found == estimable_ranges_.end() ? kEveryValue : found->second;
}

void Object::RegisterRule(Rule* rule) {
  // The rule reads through a pointer to this object's parameters, so it must not be used once the
  // object is gone.
  rule->parameters_ = &parameters_;
  rules_.push_back(rule);
}

const Rule* Object::BrokenRuleReading(const adouble* value) const {
  // Rules are tried in registration order, and Holds is asked only of rules that read the value.
  for (const Rule* rule : rules_) {
    if (rule->Reads(value) && !rule->Holds()) return rule;
  }
  return nullptr;
}

bool Object::HasEstimable(const std::string& label) const {
  return estimable_types_.find(label) != estimable_types_.end();
}

std::vector<std::string> Object::GetEstimableNames() const {
  std::vector<std::string> names;
  names.reserve(estimable_types_.size());
  // Every registration writes estimable_types_, so this one map lists the names of all four kinds.
  for (const auto& entry : estimable_types_) names.push_back(entry.first);
  return names;
}

bool Object::IsEstimableAVector(const std::string& label) const {
  return estimable_vectors_.find(label) != estimable_vectors_.end();
}

bool Object::IsEstimableAListOfYears(const std::string& label) const {
  auto type = estimable_types_.find(label);
  // The kind test is needed as well as the set, because only a vector registration erases a name
  // from the set; a name later registered as another kind could still be in it.
  return type != estimable_types_.end() && type->second == Estimable::kVector &&
         estimable_lists_of_years_.count(label) > 0;
}

unsigned Object::GetEstimableSize(const std::string& label) const {
  // An estimable holds one value per year, age, category or listed value, so its size fits in unsigned.
  auto vector = estimable_vectors_.find(label);
  // The kind maps are tried in turn, and a single value counts as 1. For example, a vector of 20
  // ages gives 20.
  if (vector != estimable_vectors_.end()) return static_cast<unsigned>(vector->second->size());
  auto u_map = estimable_u_maps_.find(label);
  if (u_map != estimable_u_maps_.end()) return static_cast<unsigned>(u_map->second->size());
  auto s_map = estimable_s_maps_.find(label);
  if (s_map != estimable_s_maps_.end()) return static_cast<unsigned>(s_map->second->size());
  if (estimables_.find(label) != estimables_.end()) return 1;
  LOG_CODE_ERROR() << "The estimable " << label << " has not been registered for the object " << block_type_
                   << ".type=" << type_;
  // Reached only if the coding-error log lets control continue.
  return 0;
}

Estimable::Type Object::GetEstimableType(const std::string& label) const {
  auto found = estimable_types_.find(label);
  if (found == estimable_types_.end())
    LOG_CODE_ERROR() << "Unable to find the estimable type with the label: " << label;
  return found->second;
}

adouble* Object::GetEstimable(const std::string& label) {
  if (estimable_types_.find(label) == estimable_types_.end())
    LOG_CODE_ERROR() << "estimable_types_.find(" << label << ") == estimable_types_.end()";
  auto found = estimables_.find(label);
  // A registered name of another kind gives null rather than an error, because only single values
  // are stored in estimables_.
  return found == estimables_.end() ? nullptr : found->second;
}

adouble* Object::GetEstimable(const std::string& label, const std::string& index) {
  auto type = estimable_types_.find(label);
  if (type == estimable_types_.end())
    LOG_CODE_ERROR() << "estimable_types_.find(" << label << ") == estimable_types_.end()";

  // The index is text: a key for a string map, a number for an unsigned map, and a position
  // counted from 0 for a vector. For example, "2" on a vector of 5 gives its third element.
  switch (type->second) {
    case Estimable::kStringMap: {
      utilities::OrderedMap* values = estimable_s_maps_[label];
      auto found = values->find(index);
      if (found == values->end())
        LOG_CODE_ERROR() << "estimable_s_maps_[" << label << "].find(" << index << ") == estimable_s_maps_.end()";
      return &found->second;
    }
    case Estimable::kUnsignedMap: {
      unsigned key = 0;
      // Text that does not convert to an unsigned number is a coding error, so callers must pass a
      // number for these kinds.
      if (!utilities::To(index, key)) LOG_CODE_ERROR() << "bool success = util::To<unsigned>(" << index << ", value);";
      std::map<unsigned, adouble>* values = estimable_u_maps_[label];
      auto found = values->find(key);
      if (found == values->end())
        LOG_CODE_ERROR() << "estimable_u_maps[" << label << "].find(" << key << ") == estimable_u_maps_.end()";
      return &found->second;
    }
    case Estimable::kVector: {
      unsigned position = 0;
      if (!utilities::To(index, position))
        LOG_CODE_ERROR() << "bool success = util::To<unsigned>(" << index << ", value);";
      std::vector<adouble>* values = estimable_vectors_[label];
      if (position >= values->size())
        LOG_CODE_ERROR() << "The index " << index << " is beyond the " << values->size() << " values of the estimable "
                         << label;
      return &(*values)[position];
    }
    // For a single value the index is ignored.
    case Estimable::kSingle:
      return estimables_[label];
  }
  // Reached only for a stored kind outside the four cases handled above.
  LOG_CODE_ERROR() << "estimable_types_[" << label << "] != Estimable::kSingle";
  return nullptr;
}

void Object::RequireKind(const std::string& label, Estimable::Type wanted, const char* wanted_name,
                         const utilities::logging::Origin& caller) const {
  auto type = estimable_types_.find(label);
  if (type == estimable_types_.end())
    LOG_CODE_ERROR_FOR(caller) << "estimable_types_.find(" << label << ") == estimable_types_.end()";
  // The message is raised under the origin the getter passes in, not under this function.
  if (type->second != wanted) LOG_CODE_ERROR_FOR(caller) << "estimable_types_[" << label << "] != " << wanted_name;
}

utilities::OrderedMap* Object::GetEstimableSMap(const std::string& label) {
  RequireKind(label, Estimable::kStringMap, "Estimable::kStringMap", KORVEL_CALLER());
  return estimable_s_maps_[label];
}

std::map<unsigned, adouble>* Object::GetEstimableUMap(const std::string& label) {
  RequireKind(label, Estimable::kUnsignedMap, "Estimable::kUnsignedMap", KORVEL_CALLER());
  return estimable_u_maps_[label];
}

std::vector<adouble>* Object::GetEstimableVector(const std::string& label) {
  RequireKind(label, Estimable::kVector, "Estimable::kVector", KORVEL_CALLER());
  return estimable_vectors_[label];
}

std::string Object::location() const {
  std::string text =
      "At line " + std::to_string(parameters_.defining_line_number()) + " in file " + parameters_.defining_file_name();
  if (!label_.empty()) text += ": " + label_;
  return text;
}

void Object::PrintParameterQueryInfo(std::ostream& out) const {
  out << "Parameters:\n";
  // Each entry prints as keyword<type>, then a default line only when there is default text, then
  // its description.
  for (const auto& entry : parameters_.Summaries()) {
    const ParameterList::Summary& summary = entry.second;
    out << entry.first << "<" << summary.type << ">\n";
    if (!summary.default_text.empty()) out << "  -- Default: " << summary.default_text << "\n";
    out << "  -- Description: " << summary.description << "\n";
  }
  // Flushed so that the whole listing has been written out before the call returns.
  out.flush();
}

}  // namespace base
}  // namespace korvel
