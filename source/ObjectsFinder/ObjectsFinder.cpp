/*
 * Parses names of the form type[label].estimable(index), finds the object they name through the
 * family searched under the type, and resolves them to one active value. SplitEstimableName and
 * BuildEstimableName are the parse and its inverse, lowering type and estimable while leaving
 * label and index as given; CanonicalName chains the two. FindTarget runs Find, then RequireObject
 * and RequireRegistered, each of which ends the run with a message listing what could have been
 * named instead. SingleValue and Element then narrow the target to one value of a single, list or
 * map estimable, with the helpers below composing the keys those messages show.
 */
#include "ObjectsFinder/ObjectsFinder.h"

#include <algorithm>
#include <boost/algorithm/string/join.hpp>
#include <map>
#include <vector>

#include "Families.h"
#include "Utilities/OrderedMap.h"
#include "Utilities/To.h"

namespace korvel {
namespace ObjectsFinder {
namespace {

// Cuts text at every one of the separator characters, dropping the separators and empty pieces.
std::vector<std::string> Cut(const std::string& text, const std::string& separators) {
  // Example: cutting "process[r].m(1)" at "[]" gives "process", "r" and ".m(1)"; separators side
  // by side yield no empty piece.
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    if (separators.find(c) != std::string::npos) {
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

// Every "(" closed by a later ")" before the next "(" opens: "v(1:3" and "v)1(" are not.
bool ParenthesesBalance(const std::string& text) {
  // Nesting is refused: "m(1)" passes, "m((1))" and "m(1" do not, and text with no parentheses
  // passes.
  bool open = false;
  for (char c : text) {
    if (c == '(') {
      if (open) return false;
      open = true;
    } else if (c == ')') {
      if (!open) return false;
      open = false;
    }
  }
  return !open;
}

}  // namespace

void SplitEstimableName(const std::string& name, std::string& type, std::string& label, std::string& estimable,
                        std::string& index) {
  type.clear();
  label.clear();
  estimable.clear();
  index.clear();

  // Exactly three pieces are required: "process[r]" gives two and "a[b]c[d]" four, and both leave
  // every output empty.
  std::vector<std::string> pieces = Cut(name, "[]");
  // pieces[2] is never empty, since Cut drops empty pieces, so the substr below has a character to
  // drop.
  if (pieces.size() != 3) return;
  // The character after "]" is normally the ".", whatever it is it is dropped.
  std::string rest = utilities::ToLowercase(pieces[2].substr(1));
  // An index left open would otherwise read as if it were closed.
  if (!ParenthesesBalance(rest)) return;

  // The label keeps its case; type and estimable are lowered, so "Process[R].M" matches
  // "process[R].m".
  type = utilities::ToLowercase(pieces[0]);
  label = pieces[1];
  // "m(1)" gives estimable "m" and index "1"; with any other number of parts the whole rest,
  // parentheses included, becomes the estimable.
  std::vector<std::string> parts = Cut(rest, "()");
  if (parts.size() == 2) {
    estimable = parts[0];
    index = parts[1];
  } else {
    estimable = rest;
  }
}

void BuildEstimableName(const std::string& type, const std::string& label, const std::string& estimable,
                        const std::string& index, std::string& name) {
  // Example: "Process", "r", "M" and "1" give "process[r].m(1)"; an empty index adds no
  // parentheses.
  name = utilities::ToLowercase(type) + "[" + label + "]." + utilities::ToLowercase(estimable);
  if (!index.empty()) name += "(" + index + ")";
}

std::string CanonicalName(const std::string& name) {
  std::string type, label, estimable, index;
  SplitEstimableName(name, type, label, estimable, index);
  // A name that does not parse into type, label and estimable comes back unchanged.
  if (type.empty() || label.empty() || estimable.empty()) return name;
  std::string canonical;
  BuildEstimableName(type, label, estimable, index, canonical);
  return canonical;
}

Target Find(const std::string& name) {
  Target target;
  SplitEstimableName(name, target.type, target.label, target.estimable, target.index);
  LOG_INFO() << "FindObject; type: " << target.type << "; label: " << target.label
             << "; parameter: " << target.estimable << "; index: " << target.index;

  // A type no family is searched under leaves target.object empty, as does a label the family does
  // not hold.
  if (const Family* family = Families::Searched(target.type)) target.object = family->find(target.label);
  return target;
}

std::shared_ptr<base::Object> FindObject(const std::string& name) { return Find(name).object; }

// No object gives null; with an index the two-argument GetEstimable is asked, without one the
// single-name form.
adouble* FindEstimable(const std::string& name) {
  Target target = Find(name);
  if (!target.object) return nullptr;
  if (target.index.empty()) return target.object->GetEstimable(target.estimable);
  return target.object->GetEstimable(target.estimable, target.index);
}

// The added "parameter" entry takes the label's file and line, so messages located at "parameter"
// point at the label's line.
void TakeLabelAsParameter(base::Object& owner, std::string& parameter) {
  ParameterList::ParameterPtr label = owner.parameters().Get("label");
  owner.parameters().Add("parameter", owner.label(), label->file_name(), label->line_number());
  parameter = owner.label();
}

Target FindTarget(const base::Object& owner, std::string& parameter, Naming naming,
                  const utilities::logging::Origin& caller) {
  // The shape is checked against the name as written, before the canonical rewrite below replaces
  // the caller's text.
  Target target = Find(parameter);
  // A name of the wrong shape is refused as it was written.
  if (target.type.empty() || target.label.empty() || target.estimable.empty())
    RequireObject(owner, target, parameter, caller);
  // parameter is rewritten in place, so the caller holds the canonical name afterwards.
  if (naming == Naming::kCanonical)
    BuildEstimableName(target.type, target.label, target.estimable, target.index, parameter);
  RequireObject(owner, target, parameter, caller);
  RequireRegistered(owner, target, caller);
  return target;
}

void RequireObject(const base::Object& owner, const Target& target, const std::string& name,
                   const utilities::logging::Origin& caller) {
  // Every path past this one ends the run with a fatal message.
  if (target.object) return;
  const std::string location = owner.parameters().location("parameter") + " " + name;
  if (target.type.empty() || target.label.empty() || target.estimable.empty()) {
    LOG_FATAL_FOR(caller) << location
                          << " is not in the correct format. Correct format is object_type[label].estimable(array "
                             "index)";
  }
  const Family* family = Families::Searched(target.type);
  // A plural or a process kind names the objects of a family that is searched under its own keyword.
  const Family* owner_family = Families::Owning(target.type);
  // The target's type is not searched itself, but the family owning it is, so the message gives
  // the name written under that family's first keyword.
  if (family == nullptr && owner_family != nullptr && owner_family->find != nullptr) {
    std::string named;
    BuildEstimableName(owner_family->keywords.front(), target.label, target.estimable, target.index, named);
    LOG_FATAL_FOR(caller) << location << " names the object type " << target.type << ": the values of a @"
                          << target.type << " block are named under " << owner_family->keywords.front() << ", as "
                          << named;
  }
  if (family == nullptr) {
    LOG_FATAL_FOR(caller) << location << " names the object type " << target.type
                          << ", whose values cannot be named: the object types whose values can are "
                          << boost::algorithm::join(Families::SearchedTypes(), ", ");
  }
  // The family exists but holds no object with this label.
  LOG_FATAL_FOR(caller) << location << NamesNo(target.type, target.label, family->labels());
}

std::string NamesNo(const std::string& kind, const std::string& label, const std::vector<std::string>& labels) {
  // Enough to show the labels of any hand-written model; a generated one with thousands is not listed whole.
  constexpr std::size_t kMostListed = 30;
  // Example: kind "process", label "x" and labels a, b give " names no process labelled x: the
  // process labels are a, b".
  std::string text = " names no " + kind + " labelled " + label + ": ";
  if (labels.empty()) return text + "the model has no " + kind + " at all";
  text += "the " + kind + " labels are ";
  // With 45 labels, the first 30 are listed, then " and 15 more".
  const std::size_t listed = std::min(labels.size(), kMostListed);
  for (std::size_t i = 0; i < listed; ++i) text += (i == 0 ? "" : ", ") + labels[i];
  if (listed < labels.size()) text += " and " + std::to_string(labels.size() - listed) + " more";
  return text;
}

void RequireRegistered(const base::Object& owner, const Target& target, const utilities::logging::Origin& caller) {
  // Only the estimable's name is checked here; its index is checked by Element.
  if (target.object->HasEstimable(target.estimable)) return;
  std::string known;
  for (const std::string& registered : target.object->GetEstimableNames())
    known += (known.empty() ? "" : ", ") + registered;
  // An object with no estimables is named as having none, not given an empty list.
  if (known.empty()) known = "it has none";
  LOG_FATAL_FOR(caller) << owner.parameters().location("parameter") << ": the estimable " << target.estimable
                        << " is not one of " << target.type << "[" << target.label << "]'s estimables (" << known
                        << ")";
}

namespace {

// The keys of a map estimable that holds at least one value, for the messages that name one: each key of a map by
// text, the first to the last year of a map by year.
std::string KeysOf(base::Object& object, const std::string& estimable, Estimable::Type kind) {
  // begin() is read without a check, so callers come here only with a non-empty map: NameOneOf and
  // NoSuchKey test the size first.
  std::string keys;
  if (kind == Estimable::kStringMap) {
    for (const auto& entry : *object.GetEstimableSMap(estimable)) keys += (keys.empty() ? "" : ", ") + entry.first;
    return keys;
  }
  const std::map<unsigned, adouble>& values = *object.GetEstimableUMap(estimable);
  keys = std::to_string(values.begin()->first);
  // A map by year is shown as its range, "1990 to 2020", or one year, "1990", when it holds one.
  return values.size() > 1 ? keys + " to " + std::to_string(values.rbegin()->first) : keys;
}

// What a list or map named without an index should have added, for the message that asks for it.
std::string NameOneOf(base::Object& object, const std::string& estimable, Estimable::Type kind,
                      const std::string& name) {
  const unsigned size = object.GetEstimableSize(estimable);
  // An empty list or map has no first value to offer as an example.
  if (size == 0) return " is an empty list, so it holds no value to name";
  if (kind == Estimable::kVector) {
    return " is a list of values, and only one can be named here: add the position of one, from 1 to " +
           std::to_string(size) + ", as in " + name + "(1)";
  }
  // The first key is offered as the example to add.
  const std::string first = kind == Estimable::kStringMap
                                ? object.GetEstimableSMap(estimable)->begin()->first
                                : std::to_string(object.GetEstimableUMap(estimable)->begin()->first);
  return " is a map of values by key (" + KeysOf(object, estimable, kind) +
         "), and only one can be named here: add the key of one, as in " + name + "(" + first + ")";
}

// The words that refuse a key the map does not hold, with the keys it does: every one, since a year missing
// between the first and the last may be the one named.
std::string NoSuchKey(base::Object& object, const std::string& estimable, Estimable::Type kind,
                      const std::string& index) {
  // Checked first so that the key listing below is never built for an empty map.
  if (object.GetEstimableSize(estimable) == 0) return " index " + index + " names no value: " + estimable + " is empty";
  std::string keys;
  if (kind == Estimable::kStringMap) {
    keys = KeysOf(object, estimable, kind);
  } else {
    // Every year is listed here, not a range, so a year missing between the first and the last is
    // visible.
    for (const auto& entry : *object.GetEstimableUMap(estimable))
      keys += (keys.empty() ? "" : ", ") + std::to_string(entry.first);
  }
  return " index " + index + " is no key of " + estimable + ", whose keys are " + keys;
}

}  // namespace

adouble* SingleValue(const base::Object& owner, const Target& target, const utilities::logging::Origin& caller) {
  // Checked before GetEstimableType, so the type is only asked of an estimable the object holds.
  RequireRegistered(owner, target, caller);
  base::Object& object = *target.object;
  const Estimable::Type kind = object.GetEstimableType(target.estimable);
  // As in the estimate blocks, an index on a single value is ignored.
  if (kind == Estimable::kSingle) return object.GetEstimable(target.estimable);

  const std::string location = owner.parameters().location("parameter");
  // A list or map named without an index is refused, with a suggested index from NameOneOf.
  if (target.index.empty()) {
    std::string name;
    BuildEstimableName(target.type, target.label, target.estimable, "", name);
    LOG_FATAL_FOR(caller) << location << ": parameter " << name << NameOneOf(object, target.estimable, kind, name);
  }
  // "1:3" or "1,2" would name several values, so the run ends here.
  if (target.index.find_first_of(",:") != std::string::npos) {
    LOG_FATAL_FOR(caller) << location << " index " << target.index
                          << " names a range or a list of values, and only one value can be named here";
  }
  return Element(owner, object, target.estimable, kind, target.index, caller);
}

adouble* Element(const base::Object& owner, base::Object& object, const std::string& estimable, Estimable::Type kind,
                 const std::string& index, const utilities::logging::Origin& caller) {
  const std::string location = owner.parameters().location("parameter");
  // Keys of a map by text are matched exactly as given, without conversion.
  if (kind == Estimable::kStringMap) {
    utilities::OrderedMap& values = *object.GetEstimableSMap(estimable);
    auto found = values.find(index);
    if (found == values.end()) LOG_FATAL_FOR(caller) << location << NoSuchKey(object, estimable, kind, index);
    return &found->second;
  }

  unsigned number = 0;
  // Both the year map and the list need a whole number; only the wording of the refusal differs
  // between them.
  if (!utilities::To(index, number))
    LOG_FATAL_FOR(caller) << location << " index " << index
                          << (kind == Estimable::kUnsignedMap
                                  ? " is not a whole number, as the keys of this map are"
                                  : " is not a position: the values of a list are named by their position, a whole "
                                    "number from 1");

  if (kind == Estimable::kUnsignedMap) {
    std::map<unsigned, adouble>& values = *object.GetEstimableUMap(estimable);
    auto found = values.find(number);
    if (found == values.end()) LOG_FATAL_FOR(caller) << location << NoSuchKey(object, estimable, kind, index);
    return &found->second;
  }

  // List elements are numbered from 1.
  std::vector<adouble>& values = *object.GetEstimableVector(estimable);
  // Positions count from 1: with 3 values, "1" reaches values[0] and "3" values[2], while "0" and
  // "4" are refused.
  if (number < 1 || number > values.size())
    LOG_FATAL_FOR(caller) << location << " index " << index << " is out of range 1-" << values.size();
  return &values[number - 1];
}

}  // namespace ObjectsFinder
}  // namespace korvel
