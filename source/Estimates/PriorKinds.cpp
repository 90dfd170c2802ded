/*
 * Maps each prior keyword to a maker of its estimate class through one fixed table. FindPriorKind
 * scans the table in order with an exact match, so case matters and the first row with a keyword
 * wins.
 */
#include "Estimates/PriorKinds.h"

#include "BaseClasses/Factory.h"
#include "Estimates/Children/Beta.h"
#include "Estimates/Children/Lognormal.h"
#include "Estimates/Children/Normal.h"
#include "Estimates/Children/NormalByStdev.h"
#include "Estimates/Children/NormalLog.h"
#include "Estimates/Children/Uniform.h"
#include "Estimates/Children/UniformLog.h"

namespace korvel {
namespace estimates {

namespace {

// A new prior needs one row here, and its place in the table sets where its keyword falls in
// PriorKindKeywords.
const PriorKind kPriorKinds[] = {
    {"beta", &base::Make<Estimate, Beta>},
    {"lognormal", &base::Make<Estimate, Lognormal>},
    {"normal", &base::Make<Estimate, Normal>},
    {"normal_by_stdev", &base::Make<Estimate, NormalByStdev>},
    {"normal_log", &base::Make<Estimate, NormalLog>},
    {"uniform", &base::Make<Estimate, Uniform>},
    {"uniform_log", &base::Make<Estimate, UniformLog>},
};

}  // namespace

// Compared with ==, with no lower-casing: "Beta" finds nothing and gives null.
const PriorKind* FindPriorKind(const std::string& keyword) {
  for (const PriorKind& kind : kPriorKinds) {
    if (keyword == kind.keyword) return &kind;
  }
  return nullptr;
}

std::vector<std::string> PriorKindKeywords() { return base::KeywordsOf(kPriorKinds); }

}  // namespace estimates
}  // namespace korvel
