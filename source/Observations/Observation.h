// The base of every observation: an executor hooked around part of the year that compares the partition with
// observed values through its likelihood and keeps the scores and the observed and expected pairs of each year.
#ifndef KORVEL_OBSERVATIONS_OBSERVATION_H_
#define KORVEL_OBSERVATIONS_OBSERVATION_H_

#include "Utilities/Types.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/Executor.h"
#include "Observations/Comparison.h"

namespace korvel {

class Likelihood;
class Model;
class Selectivity;

class Observation : public base::Executor {
 public:
  using Scores = std::map<unsigned, adouble>;
  using Comparisons = std::map<unsigned, std::vector<observations::Comparison>>;

  // Binds the keywords every observation accepts; the concrete classes bind theirs after these.
  Observation();
  ~Observation() override;

  // Populates the parameters, settles the likelihood of a simulation run, checks the categories and the
  // selectivity count, then runs the concrete class's checks.
  void Validate();
  // Resolves the selectivities, makes the likelihood, then runs the concrete class's lookups and subscriptions.
  void Build();
  // Forgets the scores and comparisons of the last iteration, then runs the concrete class's reset.
  void Reset();

  // End-of-run scoring, after the model years of an iteration.
  virtual void CalculateScore() = 0;
  // True when the observation has data for the year.
  virtual bool HasYear(unsigned year) const = 0;

  // The score of each year scored in this iteration, years ascending.
  const Scores& scores() const { return scores_; }
  // Every observed and expected pair of each year of this iteration, in the order saved.
  const Comparisons& comparisons() const { return comparisons_; }
  const std::string& time_step_label() const { return time_step_label_; }
  const std::string& likelihood_type() const { return likelihood_type_; }
  const std::vector<std::string>& category_labels() const { return category_labels_; }

 protected:
  virtual void DoValidate() = 0;
  virtual void DoBuild() = 0;
  virtual void DoReset() = 0;
  // The years in which the observation has data, as the variants subscribe it; none for a kind without years.
  virtual std::vector<unsigned> ObservedYears() const { return {}; }

  // Ends the run, raised for caller, unless the likelihood is one of accepted, at the keyword that chose it: the
  // simulation_likelihood where a simulation draws from it in place of a likelihood of none.
  void RequireLikelihood(const std::vector<std::string>& accepted, const std::string& observation_name,
                         const utilities::logging::Origin& caller) const;

  // Ends the run, raised for caller, unless obs holds one value per category collection and per each of what
  // ("year", "age"), of which there are count per collection; where is what they are, to follow the count in the
  // message (" (min_age 1 to max_age 5)"), or empty.
  void RequireObsCount(std::size_t given, std::size_t count, const std::string& what, const std::string& where,
                       const utilities::logging::Origin& caller) const;
  // One error value stands for every one of the obs_count observed values; otherwise there must be one per value,
  // else the run ends, raised for caller.
  void SpreadErrorValues(std::vector<adouble>& error_values, std::size_t obs_count,
                         const utilities::logging::Origin& caller) const;

  // The records of the model's current year from position first on, count of them, to be written in full: the list
  // keeps the records of earlier runs of the model and reuses them, so that no run makes a record (each would put
  // its active values on the tape again), and is cut back to first + count.
  std::vector<observations::Comparison>& CurrentYearComparisons(std::size_t first, std::size_t count);
  // Writes a record's data: the values that no estimate reaches.
  static void SaveData(observations::Comparison& comparison, const std::string& category, int age, double observed,
                       double process_error, double error_value, double delta);
  // The year's entry of scores_, made at 0 when the year has none yet.
  adouble& ScoreOf(unsigned year);
  // The year's entry of scores_, set to initial.
  void StartScore(unsigned year, const adouble& initial);

  // What an observation sees of the numbers at one age, added into a sum: total = n x factor, or total += n x
  // factor when first is false; n alone when factor is null (a selectivity that is 1 at every age). One operation
  // on the tape either way.
  static void AddNumber(adouble& total, bool first, const adouble& n, const adouble* factor);
  // The same of the size of a change, |start - end| (x factor): three operations, two for the first without factor.
  static void AddChange(adouble& total, bool first, const adouble& start, const adouble& end, const adouble* factor);
  // The sum seen at a time step from the sums before and after its block, into after: before + (after - before) x
  // proportion_. The numbers enter linearly, so the sums serve as the numbers at every age would.
  void Interpolate(const adouble& before, adouble& after) const;

  std::shared_ptr<Model> model_;
  // The block's "type" line; the sub-type field of the base object stays empty.
  std::string type_;
  Scores scores_;
  std::string time_step_label_;
  // How far through the observed block or process the partition is analysed; set by the variants' DoBuild.
  adouble proportion_ = 0.0;
  // true: start + (end - start) x proportion (at a time step); false: |start - end| x proportion (around a process).
  bool interpolate_ = true;
  // One entry per category collection, its categories joined by "+".
  std::vector<std::string> category_labels_;
  std::vector<std::string> selectivity_labels_;
  std::string likelihood_type_;
  std::string simulation_likelihood_;
  // In the order of selectivity_labels_.
  std::vector<std::shared_ptr<Selectivity>> selectivities_;
  std::shared_ptr<Likelihood> likelihood_;
  Comparisons comparisons_;

 private:
  // The year's list of comparisons, made empty when the year has none yet.
  std::vector<observations::Comparison>& ComparisonsOf(unsigned year);

  // The map entries of earlier iterations, kept by Reset so that the next iteration makes its entries without
  // allocating; each comparison list keeps its capacity.
  std::vector<Scores::node_type> spare_scores_;
  std::vector<Comparisons::node_type> spare_comparisons_;
};

}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_OBSERVATION_H_
