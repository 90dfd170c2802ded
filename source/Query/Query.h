// Answers the command line's query (-q): the keywords of one block type and sub-type, the sub-types of a block type,
// or, for "all", the keyword reference of every block type.
#ifndef KORVEL_QUERY_QUERY_H_
#define KORVEL_QUERY_QUERY_H_

#include <memory>
#include <ostream>
#include <string>

namespace korvel {
namespace base {
class Object;
}

class Query {
 public:
  // The query that writes the whole keyword reference.
  static constexpr const char* kEverything = "all";

  // Writes the answer to out. A query of more than two pieces, or one that names no block type or none of its
  // type's sub-types, is an error that names what the query may name.
  static void Answer(const std::string& query, std::ostream& out);
  // The object of a block type and a type line it may have (the empty one for a type of one form), held by its
  // manager as a block's is; a factory that does not make it is a coding error.
  static std::shared_ptr<base::Object> MakeListed(std::string type, std::string sub_type);

  // What a query or a block may name, for the messages that refuse what it named instead: "The object types are a,
  // b, ...; -q all prints the keywords of every one", and "The sub-types of T are a, b" for a block type T (lower
  // case) that has sub-types.
  static std::string ObjectTypesSentence();
  static std::string SubTypesSentence(const std::string& type);
  // The block types (lower case) other than type whose blocks take the type line sub_type (lower case, not empty):
  // "@selectivity", or "@a, @b or @c"; empty when none does.
  static std::string OtherBlocksTaking(const std::string& sub_type, const std::string& type);
  // The keywords a block's object takes, for the message that refuses one it does not: "Its keywords are a, b; its
  // tables are t; -q type.sub_type prints what each means", the query left out where no family owns the type.
  static std::string KeywordsSentence(const base::Object& object, const std::string& type, const std::string& sub_type);
};

}  // namespace korvel

#endif  // KORVEL_QUERY_QUERY_H_
