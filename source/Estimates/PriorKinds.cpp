#include "Estimates/PriorKinds.h"

#include "BaseClasses/Factory.h"
#include "Estimates/Children/Beta.h"
#include "Estimates/Children/Lognormal.h"
#include "Estimates/Children/Normal.h"
#include "Estimates/Children/NormalByStdev.h"
#include "Estimates/Children/NormalLog.h"
#include "Estimates/Children/Uniform.h"
#include "Estimates/Children/UniformLog.h"
#include "Estimates/Creators/Children/Kinds.h"

namespace korvel {
namespace estimates {

namespace {

template <typename Kind>
std::shared_ptr<Creator> MakeCreator(const PriorKind& kind) {
  return std::make_shared<Kind>(kind.keywords);
}

// The estimate types bind the same keywords as single values, which their scores read by name.
const PriorKind kPriorKinds[] = {
    {"beta",
     &base::Make<Estimate, Beta>,
     &MakeCreator<creators::Beta>,
     {{"mu", "Mu"}, {"sigma", "Sigma"}, {"a", "A"}, {"b", "B"}}},
    {"lognormal", &base::Make<Estimate, Lognormal>, &MakeCreator<creators::Lognormal>, {{"mu", ""}, {"cv", ""}}},
    {"normal", &base::Make<Estimate, Normal>, &MakeCreator<creators::Normal>, {{"mu", ""}, {"cv", ""}}},
    {"normal_by_stdev",
     &base::Make<Estimate, NormalByStdev>,
     &MakeCreator<creators::NormalByStdev>,
     {{"mu", ""}, {"sigma", ""}}},
    {"normal_log", &base::Make<Estimate, NormalLog>, &MakeCreator<creators::NormalLog>, {{"mu", ""}, {"sigma", ""}}},
    {"uniform", &base::Make<Estimate, Uniform>, &MakeCreator<creators::Uniform>, {}},
    {"uniform_log", &base::Make<Estimate, UniformLog>, &MakeCreator<creators::UniformLog>, {}},
};

}  // namespace

const PriorKind* FindPriorKind(const std::string& keyword) {
  for (const PriorKind& kind : kPriorKinds) {
    if (keyword == kind.keyword) return &kind;
  }
  return nullptr;
}

}  // namespace estimates
}  // namespace korvel
