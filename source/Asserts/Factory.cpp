#include "Asserts/Factory.h"

#include "Asserts/Children/Estimable.h"
#include "Asserts/Children/ObjectiveFunction.h"
#include "Asserts/Manager.h"
#include "BaseClasses/Factory.h"

namespace korvel {
namespace asserts {

namespace {

// One row per assert kind, by the keyword of its type line.
const base::Keyword<Assert> kKeywords[] = {
    {"estimable", &base::Make<Assert, asserts::Estimable>},
    {"objective_function", &base::Make<Assert, asserts::ObjectiveFunction>},
};

}  // namespace

std::shared_ptr<Assert> Factory::Create(const std::string& sub_type) {
  return base::CreateFromTable<Manager>(kKeywords, sub_type);
}

std::vector<std::string> Factory::SubTypes() { return base::KeywordsOf(kKeywords); }

}  // namespace asserts
}  // namespace korvel
