#include "Minimisers/Factory.h"

#include "BaseClasses/Factory.h"
#include "Minimisers/Children/ADOLC.h"
#include "Minimisers/Manager.h"
#include "Query/Query.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace minimisers {

namespace {

// One row per minimiser, by the keyword of its type line.
const base::Keyword<Minimiser> kKeywords[] = {
    {"adolc", &base::Make<Minimiser, minimisers::ADOLC>},
};

}  // namespace

std::shared_ptr<Minimiser> Factory::Create(const std::string& object_type, const std::string& sub_type,
                                           const std::string& type_location) {
  std::shared_ptr<Minimiser> result = base::CreateFromTable<Manager>(kKeywords, sub_type);
  // A block without a type line is refused by the loader, in the words that ask for one.
  if (!result && !sub_type.empty())
    LOG_FATAL() << type_location << "The minimiser " << object_type << "." << sub_type
                << " is not supported in the current configuration. " << Query::SubTypesSentence(object_type);
  return result;
}

std::vector<std::string> Factory::SubTypes() { return base::KeywordsOf(kKeywords); }

}  // namespace minimisers
}  // namespace korvel
