// The keyword reference: every block type, its sub-types and each keyword's type, default and description, in
// Markdown, made from the family table, the factories' tables and each object's own parameter list.
#ifndef KORVEL_QUERY_KEYWORDREFERENCE_H_
#define KORVEL_QUERY_KEYWORDREFERENCE_H_

#include <ostream>

namespace korvel {

class KeywordReference {
 public:
  // Makes one object of every sub-type (each held by its manager, as a query's is) and writes the reference.
  static void Write(std::ostream& out);
};

}  // namespace korvel

#endif  // KORVEL_QUERY_KEYWORDREFERENCE_H_
