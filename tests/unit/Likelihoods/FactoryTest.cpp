// The likelihood keywords: which class each makes, that the match is exact, and that nobody keeps the result.
#include "Likelihoods/Factory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Factory.h"
#include "Likelihoods/Children/Binomial.h"
#include "Likelihoods/Children/BinomialApprox.h"
#include "Likelihoods/Children/LogNormal.h"
#include "Likelihoods/Children/LogNormalWithQ.h"
#include "Likelihoods/Children/Multinomial.h"
#include "Likelihoods/Children/Normal.h"
#include "Likelihoods/Children/Pseudo.h"

namespace korvel {
namespace {

// Checks the likelihood keywords. Each exact lower-case keyword makes a fresh likelihood of its
// class that is unlabelled, untyped, without parameters and held only by the caller, while any
// other spelling makes nothing. The top-level factory takes "Likelihood" and its sub-type in any
// case but rejects the plural. Is tests the class of a made object by a shared-pointer dynamic
// cast, so a derived class also passes as its base.
template <typename Kind>
bool Is(const std::shared_ptr<base::Object>& object) {
  return std::dynamic_pointer_cast<Kind>(object) != nullptr;
}

TEST(LikelihoodFactoryTest, EachKeywordMakesItsClassAndNoOtherTextMakesAny) {
  struct Case {
    std::string keyword;
    std::function<bool(const std::shared_ptr<base::Object>&)> is_expected_class;
  };
  const Case cases[] = {
      {"binomial", Is<likelihoods::Binomial>},
      {"binomial_approx", Is<likelihoods::BinomialApprox>},
      {"lognormal",
       [](const std::shared_ptr<base::Object>& o) {
         // Is<LogNormal> would also accept any class derived from LogNormal, so the keyword
         // "lognormal" must be shown not to make the with-q kind.
         return Is<likelihoods::LogNormal>(o) && !Is<likelihoods::LogNormalWithQ>(o);
       }},
      {"lognormal_with_q", Is<likelihoods::LogNormalWithQ>},
      {"multinomial", Is<likelihoods::Multinomial>},
      {"normal", Is<likelihoods::Normal>},
      {"none", Is<likelihoods::Pseudo>},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    std::shared_ptr<Likelihood> likelihood = likelihoods::Factory::Create(c.keyword);
    ASSERT_TRUE(likelihood);
    EXPECT_TRUE(c.is_expected_class(likelihood));
    // Unlabelled, untyped and held by the caller alone.
    EXPECT_EQ("", likelihood->label());
    EXPECT_EQ("", likelihood->type());
    // A use count of 1 shows the factory keeps no copy of what it makes.
    EXPECT_EQ(1, likelihood.use_count());
    EXPECT_TRUE(likelihood->parameters().parameters().empty());
    EXPECT_NE(likelihood, likelihoods::Factory::Create(c.keyword));
  }
  // Letter case, the empty string, an unknown name and a trailing space each give a null result.
  for (const std::string text : {"Normal", "NONE", "", "gamma", "normal "}) {
    SCOPED_TRACE("'" + text + "'");
    EXPECT_FALSE(likelihoods::Factory::Create(text));
  }
}

TEST(LikelihoodFactoryTest, TopLevelBlockTypeLikelihoodLowerCasesAndKeepsNothing) {
  std::string object_type = "Likelihood";
  std::string sub_type = "LogNormal_With_Q";
  std::shared_ptr<base::Object> object = Factory::Create(object_type, sub_type);
  ASSERT_TRUE(object);
  EXPECT_TRUE(Is<likelihoods::LogNormalWithQ>(object));
  EXPECT_EQ(1, object.use_count());

  // The plural object type is not accepted for likelihoods.
  std::string plural = "likelihoods";
  std::string normal = "normal";
  EXPECT_FALSE(Factory::Create(plural, normal));
}

}  // namespace
}  // namespace korvel
