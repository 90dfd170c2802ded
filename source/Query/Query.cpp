#include "Query/Query.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Factory.h"
#include "Families.h"
#include "Query/KeywordReference.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {

namespace {

// A sub-type as messages name it: the empty one is a block without a type line.
std::string Named(const std::string& sub_type) { return sub_type.empty() ? "(no type line)" : sub_type; }

// Block types or sub-types in a message: "a, b, c".
std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + Named(name);
  return text;
}

// Every keyword that begins a block, in byte order.
std::vector<std::string> BlockTypes() {
  std::vector<std::string> types;
  for (const Family& family : Families::All()) {
    types.insert(types.end(), family.keywords.begin(), family.keywords.end());
    types.insert(types.end(), family.kind_keywords.begin(), family.kind_keywords.end());
  }
  std::sort(types.begin(), types.end());
  return types;
}

}  // namespace

void Query::Answer(const std::string& query, std::ostream& out) {
  std::vector<std::string> pieces = utilities::SplitAt(query, '.');
  if (pieces.size() == 1) pieces.push_back("");
  if (pieces.size() != 2) LOG_FATAL() << "Please use object_type.sub_type only when querying an object";
  const std::string type = utilities::ToLowercase(pieces[0]);
  const std::string sub_type = utilities::ToLowercase(pieces[1]);

  if (type == kEverything && sub_type.empty()) {
    KeywordReference::Write(out);
    return;
  }
  const Family* family = Families::Owning(type);
  if (family == nullptr) LOG_FATAL() << "Object type " << query << " is invalid. " << ObjectTypesSentence();

  // A block of a family of one form has no type line; elsewhere a block without one makes an object only where
  // the family's table has the empty sub-type.
  const std::vector<std::string> sub_types = family->SubTypes(type);
  if (sub_types.empty() && !sub_type.empty())
    LOG_FATAL() << "Object type " << query << " is invalid. " << type << " has no sub-types";
  if (sub_types.empty() || std::find(sub_types.begin(), sub_types.end(), sub_type) != sub_types.end()) {
    out << "Printing information for " << type << " with sub-type " << sub_type << std::endl;
    MakeListed(type, sub_type)->PrintParameterQueryInfo(out);
    return;
  }
  if (!sub_type.empty()) LOG_FATAL() << "Object type " << query << " is invalid. " << SubTypesSentence(type);
  out << "The sub-types of " << type << " (-q " << type << ".sub_type prints the parameters of one):\n";
  for (const std::string& name : sub_types) out << Named(name) << "\n";
  out.flush();
}

std::shared_ptr<base::Object> Query::MakeListed(std::string type, std::string sub_type) {
  std::shared_ptr<base::Object> object = Factory::Create(type, sub_type);
  if (!object) LOG_CODE_ERROR() << "The factory made no object of the listed sub-type " << type << "." << sub_type;
  return object;
}

std::string Query::ObjectTypesSentence() {
  return "The object types are " + Listed(BlockTypes()) + "; -q " + kEverything + " prints the keywords of every one";
}

std::string Query::SubTypesSentence(const std::string& type) {
  const Family* family = Families::Owning(type);
  if (family == nullptr) LOG_CODE_ERROR() << "No family owns the object type " << type;
  return "The sub-types of " + type + " are " + Listed(family->SubTypes(type));
}

}  // namespace korvel
