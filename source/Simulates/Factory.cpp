#include "Simulates/Factory.h"

#include "BaseClasses/Factory.h"
#include "Simulates/Children/Constant.h"
#include "Simulates/Manager.h"

namespace korvel {
namespace simulates {

namespace {

// One row per simulate kind, by the keyword of its type line.
const base::Keyword<Simulate> kKeywords[] = {
    {"constant", &base::Make<Simulate, simulates::Constant>},
};

}  // namespace

std::shared_ptr<Simulate> Factory::Create(const std::string& sub_type) {
  return base::CreateFromTable<Manager>(kKeywords, sub_type);
}

std::vector<std::string> Factory::SubTypes() { return base::KeywordsOf(kKeywords); }

}  // namespace simulates
}  // namespace korvel
