#include "SizeWeights/Factory.h"

#include "BaseClasses/Factory.h"
#include "SizeWeights/Children/Basic.h"
#include "SizeWeights/Children/None.h"
#include "SizeWeights/Manager.h"

namespace korvel {
namespace sizeweights {

namespace {

// One row per size-weight relationship, by the keyword of its type line.
const base::Keyword<SizeWeight> kKeywords[] = {
    {"basic", &base::Make<SizeWeight, Basic>},
    {"none", &base::Make<SizeWeight, None>},
};

}  // namespace

std::shared_ptr<SizeWeight> Factory::Create(const std::string& sub_type) {
  return base::CreateFromTable<Manager>(kKeywords, sub_type);
}

std::vector<std::string> Factory::SubTypes() { return base::KeywordsOf(kKeywords); }

}  // namespace sizeweights
}  // namespace korvel
