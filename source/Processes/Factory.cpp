/*
 * Looks a process kind up in one table of keywords and constructors, through base::CreateFromTable
 * and base::KeywordsOf. The two-argument Create turns a block keyword and its type line into the
 * standard kind name, then looks that up like the one-argument Create. SubTypes(kind_keyword)
 * works the other way, cutting each kind name back to the type line that would produce it.
 */
#include "Processes/Factory.h"

#include "BaseClasses/Factory.h"
#include "Processes/Children/Ageing.h"
#include "Processes/Children/Maturation.h"
#include "Processes/Children/MaturationRate.h"
#include "Processes/Children/MortalityConstantRate.h"
#include "Processes/Children/MortalityEvent.h"
#include "Processes/Children/MortalityEventBiomass.h"
#include "Processes/Children/RecruitmentBevertonHolt.h"
#include "Processes/Children/RecruitmentConstant.h"
#include "Processes/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace processes {

namespace {

// One row per process kind, by its standard sub-type.
const base::Keyword<Process> kKeywords[] = {
    {"ageing", &base::Make<Process, Ageing>},
    {"maturation", &base::Make<Process, Maturation>},
    {"maturation_rate", &base::Make<Process, MaturationRate>},
    {"mortality_constant_rate", &base::Make<Process, MortalityConstantRate>},
    {"mortality_event", &base::Make<Process, MortalityEvent>},
    {"mortality_event_biomass", &base::Make<Process, MortalityEventBiomass>},
    {"recruitment_beverton_holt", &base::Make<Process, RecruitmentBevertonHolt>},
    {"recruitment_constant", &base::Make<Process, RecruitmentConstant>},
};

}  // namespace

std::shared_ptr<Process> Factory::Create(const std::string& sub_type) {
  return base::CreateFromTable<Manager>(kKeywords, sub_type);
}

std::shared_ptr<Process> Factory::Create(const std::string& kind_keyword, const std::string& sub_type) {
  LOG_INFO() << "Changing object_type (" << kind_keyword << ") and sub_type (" << sub_type
             << ") to the standard declaration format";
  // For "recruitment" and "constant" the kind is recruitment_constant; for "ageing" with an empty
  // type line it is ageing alone.
  const std::string kind = sub_type.empty() ? kind_keyword : kind_keyword + "_" + sub_type;
  LOG_INFO() << "Finished modification of object_type (process) and sub_type (" << kind << ")";
  return Create(kind);
}

std::vector<std::string> Factory::SubTypes() { return base::KeywordsOf(kKeywords); }

std::vector<std::string> Factory::SubTypes(const std::string& kind_keyword) {
  // With "maturation", the prefix "maturation_" turns maturation_rate into "rate". The row
  // maturation equals the keyword and adds "", so the result is "", "rate". With "mortality" the
  // result is constant_rate, event, event_biomass.
  const std::string prefix = kind_keyword + "_";
  std::vector<std::string> sub_types;
  for (const base::Keyword<Process>& row : kKeywords) {
    const std::string kind = row.keyword;
    // A keyword that is a whole kind and also begins longer kinds gives both the empty type line
    // and the rests.
    if (kind == kind_keyword) sub_types.push_back("");
    if (kind.compare(0, prefix.size(), prefix) == 0) sub_types.push_back(kind.substr(prefix.size()));
  }
  return sub_types;
}

}  // namespace processes
}  // namespace korvel
