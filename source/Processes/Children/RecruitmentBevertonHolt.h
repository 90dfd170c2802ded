// Adds the year's recruits at one age, shared between its categories by fixed proportions: R0 times the year
// class strength, adjusted by the Beverton-Holt relationship with steepness between the spawning biomass of
// some years back and B0, the spawning biomass at the end of a chosen initialisation phase.
#ifndef KORVEL_PROCESSES_CHILDREN_RECRUITMENTBEVERTONHOLT_H_
#define KORVEL_PROCESSES_CHILDREN_RECRUITMENTBEVERTONHOLT_H_

#include "Utilities/Types.h"

#include <memory>
#include <string>
#include <vector>

#include "Partition/Accessors/CategoriesWithAge.h"
#include "Processes/Process.h"

namespace korvel {

class DerivedQuantity;
class Model;
namespace initialisationphases {
class Manager;
}

namespace processes {

class RecruitmentBevertonHolt : public Process {
 public:
  RecruitmentBevertonHolt();
  ~RecruitmentBevertonHolt() override = default;

  // The year class strength the model uses in the model year at position (0 for start_year): the standardised
  // value for a standardised year, else ycs_values_ as given (a projection may append to it), else 1.
  const adouble& YearClassStrength(std::size_t position) const;
  // The curve's shape follows a steepness that a project has set.
  void RefreshDerivedValues() override { SettleCurveShape(); }

 protected:
  void DoValidate() override;
  void DoBuild() override;
  // Standardises the year class strengths of the chosen years to a mean of 1 into standardised_ycs_.
  void DoReset() override;
  void DoExecute() override;

 private:
  // Sets the values the rule on the standardised strengths reads, once the block knows those years.
  void SetStandardisedYcsRuleValues();
  // Ends the run at ssb_offset when, with the SSB recorded in the recruitment's time step or a later one, the
  // offset asks for an SSB that is not recorded yet when the recruits enter.
  void RequireSsbRecordedBeforeRecruitment(unsigned recruitment_step, unsigned ssb_step,
                                           const utilities::logging::Origin& caller) const;
  // curve_b_ from the steepness.
  void SettleCurveShape();
  // Reads B0 from the end of its phase; a B0 of 0 ends the run.
  void TakeB0();
  // The stock-recruitment curve at one spawning biomass: sets ssb_ratio_, the ratio to B0, and true_ycs_, the
  // year class strength that it turns ycs into.
  void FollowCurve(const adouble& ycs, const adouble& ssb);

  std::shared_ptr<Model> model_;
  // The number at age_ of each category of the year, in the order of category_labels_.
  std::shared_ptr<partition::accessors::CategoriesWithAge> partition_;
  std::vector<std::string> category_labels_;
  adouble r0_;
  std::string b0_label_;
  // Without "b0" the first phase defines B0.
  unsigned phase_b0_ = 0;
  adouble b0_;
  std::vector<adouble> proportions_;
  unsigned age_ = 0;
  adouble steepness_;
  std::string ssb_label_;
  unsigned ssb_offset_ = 0;
  unsigned actual_ssb_offset_ = 0;
  // The year class of each model year: year - ssb_offset_.
  std::vector<unsigned> ycs_years_;
  // One per model year, position 0 for start_year: the values given, or set by an estimate. The reset leaves them
  // as they are; standardising them in place would divide a value no estimate sets again at every reset, so the
  // model would depend on how often it had been reset.
  std::vector<adouble> ycs_values_;
  std::vector<unsigned> standardise_ycs_;
  std::shared_ptr<DerivedQuantity> derived_quantity_;

  // The positions in ycs_years_ of the years of standardise_ycs_, fixed once built.
  std::vector<std::size_t> standardise_positions_;
  // Per position of ycs_years_: its entry in standardised_ycs_, or kNotStandardised.
  static constexpr std::size_t kNotStandardised = static_cast<std::size_t>(-1);
  std::vector<std::size_t> standardised_entry_;
  // The strengths of standardise_positions_, in that order, scaled to a mean of 1 at every reset.
  std::vector<adouble> standardised_ycs_;
  const initialisationphases::Manager* phases_ = nullptr;

  // b = (5 h - 1) / 4 h of the steepness h, and a year class strength of 1 for the years without one; both
  // set at every reset.
  adouble curve_b_;
  adouble unit_ycs_;
  // Found by each execution: kept, so that a run makes no new active numbers.
  adouble ssb_ratio_;
  adouble true_ycs_;
  adouble amount_;
  // The proportions sum to 1, and the strengths of the standardised year classes do not all stand at 0.
  base::Rule proportions_sum_to_one_;
  base::Rule standardised_ycs_not_all_zero_;
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_CHILDREN_RECRUITMENTBEVERTONHOLT_H_
