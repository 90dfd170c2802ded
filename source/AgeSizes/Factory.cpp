#include "AgeSizes/Factory.h"

#include "AgeSizes/Children/Data.h"
#include "AgeSizes/Children/None.h"
#include "AgeSizes/Children/Schnute.h"
#include "AgeSizes/Children/VonBertalanffy.h"
#include "AgeSizes/Manager.h"
#include "BaseClasses/Factory.h"

namespace korvel {
namespace agesizes {

namespace {

// One row per age-size relationship, by the keyword of its type line.
const base::Keyword<AgeSize> kKeywords[] = {
    {"data", &base::Make<AgeSize, Data>},
    {"none", &base::Make<AgeSize, None>},
    {"schnute", &base::Make<AgeSize, Schnute>},
    {"von_bertalanffy", &base::Make<AgeSize, VonBertalanffy>},
};

}  // namespace

std::shared_ptr<AgeSize> Factory::Create(const std::string& sub_type) {
  return base::CreateFromTable<Manager>(kKeywords, sub_type);
}

std::vector<std::string> Factory::SubTypes() { return base::KeywordsOf(kKeywords); }

}  // namespace agesizes
}  // namespace korvel
