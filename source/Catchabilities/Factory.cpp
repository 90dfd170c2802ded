#include "Catchabilities/Factory.h"

#include "BaseClasses/Factory.h"
#include "Catchabilities/Children/Free.h"
#include "Catchabilities/Manager.h"

namespace korvel {
namespace catchabilities {

namespace {

// A block cannot name its kind (there is no type line), so the empty sub-type is the free one.
const base::Keyword<Catchability> kKeywords[] = {
    {"free", &base::Make<Catchability, Free>},
    {"", &base::Make<Catchability, Free>},
};

}  // namespace

std::shared_ptr<Catchability> Factory::Create(const std::string& sub_type) {
  return base::CreateFromTable<Manager>(kKeywords, sub_type);
}

std::vector<std::string> Factory::SubTypes() { return base::KeywordsOf(kKeywords); }

}  // namespace catchabilities
}  // namespace korvel
