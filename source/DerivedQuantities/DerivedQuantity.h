// The base of every derived quantity: a number computed from the partition once a year, after the mortality
// block of one time step, and during the initialisation phases, kept for the processes that read it back.
#ifndef KORVEL_DERIVEDQUANTITIES_DERIVEDQUANTITY_H_
#define KORVEL_DERIVEDQUANTITIES_DERIVEDQUANTITY_H_

#include "Utilities/Types.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/Executor.h"
#include "Partition/Accessors/Categories.h"
#include "Selectivities/SelectedWeights.h"
#include "Selectivities/Selectivity.h"

namespace korvel {

class Model;

class DerivedQuantity : public base::Executor {
 public:
  DerivedQuantity();
  ~DerivedQuantity() override = default;

  // Populates the parameters; one selectivity per category.
  void Validate();
  // Resolves the selectivities and subscribes to the time steps; the object must be held by a shared pointer.
  void Build();
  // Forgets every value, so that each model run records and reads only its own.
  void Reset();

  void PreExecute() override {}

  // The value of a model or projection year; before start_year, the value that many years back in the
  // initialisation.
  const adouble& GetValue(unsigned year);
  // The last value recorded in a phase, by its position among the ordered phases.
  const adouble& GetLastValueFromInitialisation(unsigned phase);
  // The value at a position of a phase's list, with fallbacks for a phase or position that holds none.
  adouble GetInitialisationValue(unsigned phase, unsigned index);

  // The value that the latest Execute recorded, for the year or the initialisation phase that is running.
  const adouble* RecordedValue() const override;
  // The value recorded in each model or projection year of this run.
  std::map<unsigned, adouble> values() const;
  // One list per initialisation phase up to the last one that recorded, each in the order recorded.
  std::vector<std::vector<adouble>> initialisation_values() const;
  // The values recorded so far in the phase at this position among the ordered phases, as plain numbers.
  std::vector<double> InitialisationValuesOf(unsigned phase) const;
  const std::string& time_step_label() const { return time_step_label_; }
  // Whether it records values during the initialisation phases (it names time steps to record after there).
  bool RecordsInInitialisation() const { return !initialisation_time_step_labels_.empty(); }

 protected:
  // The sum over the listed categories of the current year and their ages of N x S, or of N x (S x W) when weigh
  // is set, into total: N the number at age, S the category's selectivity at that age and W the mean weight at that
  // age of the category's age size. A selectivity that is 1 at every age and that nothing writes in the run is left
  // out, since N x S is then N exactly. Each number costs the tape one operation, which multiplies and adds at once.
  void SumOverPartition(bool weigh, adouble& total);
  // Where the latest Execute records its value: a new one of the running phase during initialisation, else the
  // current year's.
  adouble& NextRecord();
  // Selectivities' products with the weights are worked out again after a project changed one.
  void RefreshDerivedValues() override;

  std::shared_ptr<Model> model_;

 private:
  std::string time_step_label_;
  std::vector<std::string> initialisation_time_step_labels_;
  // Sized once for every listed phase; only the first initialisation_list_count_ lists exist in this run.
  std::vector<std::vector<adouble>> initialisation_values_;
  unsigned initialisation_list_count_ = 0;
  // Year first_year_ + i at position i, sized once for every model and projection year, so that recording
  // never allocates; year_recorded_ tells which hold a value of this run.
  std::vector<adouble> values_;
  std::vector<bool> year_recorded_;
  unsigned first_year_ = 0;
  // One past the position of the latest recorded year; 0 when none is recorded.
  unsigned recorded_years_end_ = 0;
  // What GetValue answers when nothing has been recorded at all.
  adouble zero_ = 0.0;
  std::vector<std::string> selectivity_labels_;
  std::vector<std::shared_ptr<Selectivity>> selectivities_;
  // By position in selectivities_, for a biomass: the selectivity times the mean weights.
  std::vector<SelectedWeights> selected_weights_;
  std::vector<std::string> category_labels_;
  partition::accessors::Categories partition_;
};

}  // namespace korvel

#endif  // KORVEL_DERIVEDQUANTITIES_DERIVEDQUANTITY_H_
