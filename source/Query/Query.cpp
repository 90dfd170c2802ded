#include "Query/Query.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Factory.h"
#include "Families.h"
#include "Query/KeywordReference.h"
#include "Utilities/ControlCharacters.h"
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
  // The query as messages quote it: it comes from the command line, and a line break in it would begin a line.
  const std::string shown_query = utilities::EscapeControlCharacters(query);
  const Family* family = Families::Owning(type);
  if (family == nullptr) LOG_FATAL() << "Object type " << shown_query << " is invalid. " << ObjectTypesSentence();

  // A block of a family of one form has no type line; elsewhere a block without one makes an object only where
  // the family's table has the empty sub-type.
  const std::vector<std::string> sub_types = family->SubTypes(type);
  if (sub_types.empty() && !sub_type.empty())
    LOG_FATAL() << "Object type " << shown_query << " is invalid. " << type << " has no sub-types";
  if (sub_types.empty() || std::find(sub_types.begin(), sub_types.end(), sub_type) != sub_types.end()) {
    out << "Printing information for " << type << " with sub-type " << sub_type << std::endl;
    MakeListed(type, sub_type)->PrintParameterQueryInfo(out);
    return;
  }
  if (!sub_type.empty()) LOG_FATAL() << "Object type " << shown_query << " is invalid. " << SubTypesSentence(type);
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

std::string Query::OtherBlocksTaking(const std::string& sub_type, const std::string& type) {
  std::vector<std::string> blocks;
  for (const Family& family : Families::All()) {
    // One keyword of each family says it: a plural or a process kind takes what the family's own keyword takes.
    std::vector<std::string> keywords(family.keywords.begin(), family.keywords.begin() + !family.keywords.empty());
    keywords.insert(keywords.end(), family.kind_keywords.begin(), family.kind_keywords.end());
    for (const std::string& keyword : keywords) {
      const std::vector<std::string> taken = family.SubTypes(keyword);
      if (keyword == type || std::find(taken.begin(), taken.end(), sub_type) == taken.end()) continue;
      blocks.push_back("@" + keyword);
    }
  }
  return utilities::JoinAsAlternatives(blocks);
}

std::string Query::KeywordsSentence(const base::Object& object, const std::string& type, const std::string& sub_type) {
  std::vector<std::string> keywords, tables;
  for (const auto& keyword : object.parameters().parameters()) keywords.push_back(keyword.first);
  for (const auto& table : object.parameters().tables()) tables.push_back(table.first);
  std::string sentence = "Its keywords are " + Listed(keywords);
  if (!tables.empty()) sentence += "; its tables are " + Listed(tables);

  const Family* family = Families::Owning(type);
  if (family == nullptr) return sentence;
  // A family of one form takes no sub-type in a query, whatever the block's type line said.
  const bool has_sub_types = !family->SubTypes(type).empty();
  return sentence + "; -q " + type + (has_sub_types && !sub_type.empty() ? "." + sub_type : "") +
         " prints what each means";
}

}  // namespace korvel
