#include "Likelihoods/Factory.h"

#include "BaseClasses/Factory.h"
#include "Likelihoods/Children/Binomial.h"
#include "Likelihoods/Children/BinomialApprox.h"
#include "Likelihoods/Children/LogNormal.h"
#include "Likelihoods/Children/LogNormalWithQ.h"
#include "Likelihoods/Children/Multinomial.h"
#include "Likelihoods/Children/Normal.h"
#include "Likelihoods/Children/Pseudo.h"

namespace korvel {
namespace likelihoods {

namespace {

// One row per likelihood, by its keyword.
const base::Keyword<Likelihood> kKeywords[] = {
    {"binomial", &base::Make<Likelihood, Binomial>},
    {"binomial_approx", &base::Make<Likelihood, BinomialApprox>},
    {"lognormal", &base::Make<Likelihood, LogNormal>},
    {"lognormal_with_q", &base::Make<Likelihood, LogNormalWithQ>},
    {"multinomial", &base::Make<Likelihood, Multinomial>},
    {"normal", &base::Make<Likelihood, Normal>},
    {"none", &base::Make<Likelihood, Pseudo>},
};

}  // namespace

std::shared_ptr<Likelihood> Factory::Create(const std::string& sub_type) {
  // A likelihood belongs to the observation or the block that asked for it: no manager holds it.
  return base::MakeFromTable(kKeywords, sub_type);
}

std::vector<std::string> Factory::SubTypes() { return base::KeywordsOf(kKeywords); }

}  // namespace likelihoods
}  // namespace korvel
