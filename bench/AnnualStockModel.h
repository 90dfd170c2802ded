// A stock of one or more categories in one annual time step, written by hand as one would write its objective for
// the automatic-differentiation library directly: the models of bench/models, read from the same file that korvel
// loads. Each year ages the fish (with a plus group), recruits them by a Beverton-Holt curve with a year class
// strength per year and B0 from an iterative initialisation, takes the natural mortality and a fishery's catch by
// weight (capped at u_max, with a process penalty), and is scored on a biomass index (lognormal, with a catchability)
// and on the catch at age (multinomial); the estimates carry uniform, uniform_log or lognormal priors. adouble only
// for what depends on the estimates, plain numbers for every constant, and plain branches where the curves and the
// cap are cut, as a tape recorded at every point allows.
#ifndef KORVEL_BENCH_ANNUALSTOCKMODEL_H_
#define KORVEL_BENCH_ANNUALSTOCKMODEL_H_

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "HandWritten.h"
#include "Utilities/Types.h"

namespace korvel {
namespace bench {

class AnnualStockModel {
 public:
  // What of the configuration the model does not cover, in a sentence; empty when it covers all of it.
  static std::string Uncovered(const Blocks& blocks);

  // What of the objective an evaluation scores, all of it unless an operation count by block leaves a part out: the
  // biomass index, the compositions of the catch, the catch penalty and the priors of the estimates.
  struct Scored {
    bool index = true;
    bool compositions = true;
    bool penalty = true;
    bool priors = true;
  };

  explicit AnnualStockModel(const Blocks& blocks);
  AnnualStockModel(const Blocks& blocks, Scored scored);
  // It points into itself.
  AnnualStockModel(const AnnualStockModel&) = delete;
  AnnualStockModel& operator=(const AnnualStockModel&) = delete;

  // The objective at the estimates x, in korvel's order of the estimates (that of the blocks, then of each block's
  // elements): the likelihoods, the catch penalty and the priors.
  adouble Objective(const std::vector<adouble>& x);

  // Where a fit starts, and the bounds, of each estimate in that order.
  const std::vector<double>& start() const { return start_; }
  const std::vector<double>& lower() const { return lower_; }
  const std::vector<double>& upper() const { return upper_; }

 private:
  // The single values first, in the order of singles_.
  enum class Target { kR0, kA50, kAto95, kQ, kYearClass };
  enum class Prior { kUniform, kUniformLog, kLognormal };
  struct Estimated {
    Target target;
    unsigned position;  // a year class strength's year, counted from the first model year
    Prior prior;
    double mu;
    double sigma;  // of the lognormal prior, from its cv
  };
  struct Composition {
    unsigned min_age;
    unsigned max_age;
    bool age_plus;
    std::vector<double> counts;  // the sample size times each observed proportion
    double delta;
    double constant;  // the terms of the likelihood made of the data alone
  };

  // The steps of reading the configuration, in the order the constructor takes them; each sets the members of its
  // part of the model.
  void ReadDimensions(const Blocks& blocks);
  void ReadRecruitment(const Blocks& blocks, const std::string& recruitment);
  void ReadNaturalMortality(const Blocks& blocks, const std::string& natural_mortality, std::size_t categories);
  // The weight at age, and the mature weight at age that the SSB takes, from the growth and the SSB's selectivity.
  void ReadWeights(const Blocks& blocks, const std::string& recruitment);
  // The catches, their cap and penalty, and the fishery's selectivity.
  void ReadFishing(const Blocks& blocks, const std::string& fishing);
  void ReadIndex(const Blocks& blocks);
  void ReadCompositions(const Blocks& blocks);
  void ReadEstimates(const Blocks& blocks);
  // What every evaluation works in, sized once.
  void SizeWorkspace(std::size_t categories);
  void Age();
  void Survive();
  adouble VulnerableBiomass() const;
  adouble SpawningBiomass() const;
  // The catch of the year by weight, with its penalty where the cap cuts it; the catch in numbers at age goes to
  // caught_ when observe is set.
  adouble Fish(double catch_amount, bool observe);
  adouble Multinomial(const Composition& composition);
  static adouble LogNormal(const adouble& expected, double observed, double cv, double delta);
  static adouble DeltaProtected(const adouble& x, double delta);

  unsigned start_year_ = 0;
  unsigned years_ = 0;
  unsigned min_age_ = 0;
  unsigned ages_ = 0;
  unsigned initialisation_years_ = 0;
  // Between the year of the spawning biomass and that of the recruitment it gives, both in the one time step.
  unsigned ssb_lag_ = 1;
  unsigned recruitment_age_index_ = 0;
  std::vector<double> recruitment_proportions_;
  double curve_b_ = 0.0;
  std::vector<double> survival_;  // from the natural mortality, by category
  std::vector<double> maturity_weight_;
  std::vector<double> weight_;
  std::vector<double> catches_;  // by model year
  double u_max_ = 0.0;
  bool penalised_ = false;
  bool penalty_log_scale_ = false;
  double penalty_multiplier_ = 1.0;
  double fishery_alpha_ = 1.0;
  // The biomass index, by model year (a cv of 0 for a year not observed).
  std::vector<double> index_observed_;
  std::vector<double> index_cv_;
  double index_delta_ = 1e-10;
  double index_proportion_ = 0.5;
  // The compositions of the catch, by model year (none for a year not observed).
  std::vector<Composition> compositions_;
  std::vector<bool> composition_year_;
  std::vector<bool> standardised_;
  unsigned standardised_count_ = 0;

  Scored scored_;
  std::vector<Estimated> estimates_;
  std::vector<double> start_;
  std::vector<double> lower_;
  std::vector<double> upper_;

  // The configured values, for whatever is not estimated.
  adouble r0_;
  adouble a50_;
  adouble ato95_;
  adouble q_;
  const std::array<const adouble*, 4> singles_ = {&r0_, &a50_, &ato95_, &q_};
  std::vector<adouble> ycs_;

  // Worked in by every evaluation, sized once.
  std::vector<const adouble*> year_class_;
  std::vector<adouble> standardised_ycs_;
  std::vector<adouble> fishery_;
  std::vector<adouble> fishery_weight_;
  std::vector<std::vector<adouble>> numbers_;
  std::vector<adouble> spawning_biomass_;  // by initialisation year, then by model year
  std::vector<adouble> caught_;
  std::vector<adouble> cells_;
};

}  // namespace bench
}  // namespace korvel

#endif  // KORVEL_BENCH_ANNUALSTOCKMODEL_H_
