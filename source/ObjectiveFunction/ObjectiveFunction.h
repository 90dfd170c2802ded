// Adds up one evaluation of the model: the observations' scores by year, the penalties, the estimates' priors and
// the additional priors, into one active total with a labelled list of its components.
#ifndef KORVEL_OBJECTIVEFUNCTION_OBJECTIVEFUNCTION_H_
#define KORVEL_OBJECTIVEFUNCTION_OBJECTIVEFUNCTION_H_

#include "Utilities/Types.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ObjectiveFunction/Score.h"

namespace korvel {

namespace base {
class Object;
}

class ObjectiveFunction {
 public:
  // The process-wide instance, created on first use.
  static const std::shared_ptr<ObjectiveFunction>& Instance();

  ObjectiveFunction() = default;
  // An independent copy of the totals and of every component (the MCMC chain and the reports keep one).
  ObjectiveFunction(const ObjectiveFunction& other) = default;
  ObjectiveFunction& operator=(const ObjectiveFunction& other) = default;
  virtual ~ObjectiveFunction() = default;

  // Recomputes the totals and the component list from the observations, penalties, estimates and additional
  // priors as they stand. Call it after the iteration whose score is wanted and before the next model reset.
  void CalculateScore();

  // The sum of every component as an active value: its derivatives are those of the components.
  const adouble& score() const { return score_; }
  // The category totals, each the sum of its components in the order of calculation; a penalty flagged but not
  // listed counts in the score and the penalties' total without a component of its own.
  const adouble& penalties() const { return penalties_; }
  const adouble& priors() const { return priors_; }
  const adouble& likelihoods() const { return likelihoods_; }
  const adouble& additional_priors() const { return additional_priors_; }
  // One entry per component, in the order of calculation.
  const std::vector<objective::Score>& score_list() const { return score_list_; }
  // One line for each component whose value is not a finite number, in the order of calculation: the location of
  // the block it comes from, its label and its value. Empty when every component is finite.
  std::string NonFiniteComponents() const;
  // Why a total is not finite, from the lines of NonFiniteComponents: the components named, or the sum of finite
  // components too large to hold when none is named.
  static std::string WhyNotFinite(const std::string& components);

 private:
  // Which category total a component adds to.
  enum class Category { kLikelihoods, kPenalties, kPriors, kAdditionalPriors };

  // Writes the next component: its label is prefix + "->" + name, followed by "-" + year when with_year is set;
  // source is the object whose block it comes from, or null for a flagged penalty.
  void AddComponent(const char* prefix, const std::string& name, bool with_year, unsigned year, const adouble& value,
                    Category category, const base::Object* source);

  adouble score_ = 0.0;
  adouble penalties_ = 0.0;
  adouble priors_ = 0.0;
  adouble likelihoods_ = 0.0;
  adouble additional_priors_ = 0.0;
  // Entries are overwritten in place from call to call; a label is rebuilt only when it differs from the one its
  // slot already holds, so a model whose components stay the same builds no text and allocates nothing.
  std::vector<objective::Score> score_list_;
  // The object of each entry of score_list_, for messages.
  std::vector<const base::Object*> sources_;
  std::size_t component_count_ = 0;
};

}  // namespace korvel

#endif  // KORVEL_OBJECTIVEFUNCTION_OBJECTIVEFUNCTION_H_
