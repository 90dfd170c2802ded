#include "Likelihoods/Factory.h"

#include "Likelihoods/Children/Binomial.h"
#include "Likelihoods/Children/BinomialApprox.h"
#include "Likelihoods/Children/LogNormal.h"
#include "Likelihoods/Children/LogNormalWithQ.h"
#include "Likelihoods/Children/Multinomial.h"
#include "Likelihoods/Children/Normal.h"
#include "Likelihoods/Children/Pseudo.h"

namespace korvel {
namespace likelihoods {

std::shared_ptr<Likelihood> Factory::Create(const std::string& sub_type) {
  if (sub_type == "binomial") return std::make_shared<Binomial>();
  if (sub_type == "binomial_approx") return std::make_shared<BinomialApprox>();
  if (sub_type == "lognormal") return std::make_shared<LogNormal>();
  if (sub_type == "lognormal_with_q") return std::make_shared<LogNormalWithQ>();
  if (sub_type == "multinomial") return std::make_shared<Multinomial>();
  if (sub_type == "normal") return std::make_shared<Normal>();
  if (sub_type == "none") return std::make_shared<Pseudo>();
  return std::shared_ptr<Likelihood>();
}

}  // namespace likelihoods
}  // namespace korvel
