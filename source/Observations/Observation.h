// The base of every observation: an executor hooked around part of the year that compares the partition with
// observed values through its likelihood and keeps the scores and the observed and expected pairs of each year.
#ifndef KORVEL_OBSERVATIONS_OBSERVATION_H_
#define KORVEL_OBSERVATIONS_OBSERVATION_H_

#include "Utilities/Types.h"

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

  // The list of comparisons of the model's current year, made empty when the year has none yet. An execution looks
  // its year up once and appends all its pairs to what it got.
  std::vector<observations::Comparison>& CurrentYearComparisons();
  // Appends one pair to a year's list. The arguments take the process error before the error value; the record
  // stores them the other way round. Abundance and biomass pairs have age 0.
  static void SaveComparison(std::vector<observations::Comparison>& year_comparisons, const std::string& category,
                             int age, const adouble& expected, const adouble& observed, const adouble& process_error,
                             const adouble& error_value, const adouble& delta, const adouble& score);
  // The year's entry of scores_, made at 0 when the year has none yet.
  adouble& ScoreOf(unsigned year);
  // The number the observation sees at one age, from its number in the snapshot (start) and in the partition
  // (end): start + (end - start) x proportion_ at a time step, |start - end| x proportion_ around a process. It is
  // worked out in a value the observation keeps, which the caller may go on to scale in place until the next call:
  // the library records no temporary for an operation on a value that already exists, and every temporary costs
  // it more than an operation does.
  adouble& Seen(const adouble& start, const adouble& end);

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

  // What Seen works in.
  adouble seen_;
  // The map entries of earlier iterations, kept by Reset so that the next iteration makes its entries without
  // allocating; each comparison list keeps its capacity.
  std::vector<Scores::node_type> spare_scores_;
  std::vector<Comparisons::node_type> spare_comparisons_;
};

}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_OBSERVATION_H_
